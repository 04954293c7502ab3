/*
 * Checks how instance names and VLAN numbers turn into each other. The kind tests look at the
 * prefix alone, so a name can pass them and still be refused by the conversion to a VlanId.
 */
#include <gmock/gmock.h>

#include "Stp/VellocNaming.h"

namespace {

using namespace Stp;
using Bridging::VlanId;

// Matches the whole message, so a RangeException with another text, say from number parsing, does
// not pass.
auto raisesTheRangeError() {
  return testing::ThrowsMessage<Kel::RangeException>(
      testing::StrEq("VlanId::value < 1 or > 4094 not allowed"));
}

TEST(NamingTest, ThePrefixAloneTellsTheKind) {
  for (char const* const name : {"Vl10", "Vl", "Vlan10"}) {
    EXPECT_TRUE(isPvstInstanceName(name) && !isBackupInstanceName(name)) << name;
  }
  for (char const* const name : {"Bkup10", "Bkup"}) {
    EXPECT_TRUE(isBackupInstanceName(name) && !isPvstInstanceName(name)) << name;
  }
  // The prefix is case-sensitive and must start at the first character, hence "vl10" and " Vl10".
  for (char const* const name : {"", "V", "Bk", "vl10", "BKUP10", " Vl10", "Cist", "NoStp"}) {
    EXPECT_FALSE(isPvstInstanceName(name) || isBackupInstanceName(name)) << name;
  }
}

TEST(NamingTest, TheVlanIsTheNumberAfterThePrefix) {
  // Parsing skips blanks, takes a plus sign and leading zeros, and stops at the first non-digit:
  // "Vl10x" gives 10.
  std::pair<char const*, int> const cases[] = {{"Vl1", 1},  {"Vl4094", 4094}, {"Vl10x", 10},
                                               {"Vl+7", 7}, {"Vl \t8", 8},    {"Vl0000009", 9}};
  for (auto const& [name, vlan] : cases) {
    EXPECT_EQ(pvstInstanceNameToVlanId(name), VlanId(vlan)) << name;
  }
  EXPECT_EQ(backupInstanceName(VlanId(4094)), "Bkup4094");
  EXPECT_EQ(backupInstanceNameToVlanId("Bkup4094"), VlanId(4094));
}

TEST(NamingTest, ANameWithoutAValidVlanRaisesTheRangeError) {
  // The long numbers are VLAN 10 if they are cut to 16, 32 or 64 bits.
  for (char const* const name :
       {"", "Vl", "Vl0", "Vl4095", "Vlan10", "Vl+", "Vl+ 7", "Vl-7", "Bkup10", "Vl65546",
        "Vl4294967306", "Vl-4294967286", "Vl18446744073709551626"}) {
    EXPECT_THAT([&] { pvstInstanceNameToVlanId(name); }, raisesTheRangeError()) << name;
  }
  // The backup conversion insists on its own prefix, though 10 is a valid VLAN.
  EXPECT_THAT([] { backupInstanceNameToVlanId("Vl10"); }, raisesTheRangeError());
}

}  // namespace
