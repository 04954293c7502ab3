/*
 * Checks StringSet, which maps strings to flags, first directly and then through Kel's type
 * registry, where its entries are set by attribute name and text.
 */
#include "agent/common/StringSet.h"

#include <gmock/gmock.h>

#include "platform/kel/GenericIf.h"

namespace {

using Stp::VellocAgent::StringSet;

StringSet setOf(std::initializer_list<std::pair<char const*, bool>> entries) {
  StringSet set;
  for (auto const& [text, flag] : entries) set.stringIs(text, flag);
  return set;
}

TEST(StringSetTest, SetsAreEqualWhenTheirKeysAndFlagsAre) {
  StringSet const set = setOf({{"Cist", true}, {"Msti1", false}});
  EXPECT_EQ(set, setOf({{"Msti1", true}, {"Cist", true}, {"Msti1", false}}));
  // In turn: a missing key, another flag, another key, and a key that differs in case.
  for (StringSet const& other :
       {setOf({{"Cist", true}}), setOf({{"Cist", true}, {"Msti1", true}}),
        setOf({{"Cist", true}, {"Msti2", false}}), setOf({{"cist", true}, {"Msti1", false}})}) {
    EXPECT_NE(set, other);
    // Compares the other way round too, since a comparison that walked one side's entries would
    // miss extra keys on the other.
    EXPECT_NE(other, set);
  }
}

TEST(StringSetTest, ACopyHasItsOwnEntries) {
  StringSet set = setOf({{"Cist", true}});
  StringSet const copy = set;
  set.stringDelAll();
  EXPECT_EQ(set, StringSet());
  EXPECT_TRUE(copy.string("Cist"));
}

TEST(StringSetTest, IsReachableByNameButHasNoText) {
  Kel::KelType const& type = *Kel::KelType::find("Stp::VellocAgent::StringSet");
  EXPECT_EQ(type.attr("string")->id, 2);
  // The entries cannot be given at creation; they are set afterwards, as below.
  EXPECT_THROW(type.newInstance({{"string", "Cist"}}), Kel::UnsupportedException);

  Kel::GenericIf const generic(type.newInstance({}));
  generic.set("string", "Cist", "true");
  // Removing an absent key does nothing, as the comparison below confirms.
  generic.remove("string", "absent");
  EXPECT_TRUE(generic == Kel::GenericIf::ofValue(setOf({{"Cist", true}})));
  EXPECT_FALSE(generic == Kel::GenericIf::ofValue(StringSet()));
  EXPECT_EQ(generic.text(), "None");
  EXPECT_THROW(Kel::valueFromStrep<StringSet>("Cist"), Kel::RangeException);
}

}  // namespace
