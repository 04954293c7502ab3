/*
 * Checks the interface that reaches entities by attribute names and text instead of typed
 * accessors. Most tests write through the generic side and read the typed object back, or provoke
 * a refusal and compare its message. A wrapper refers to an entity rather than copying it, so both
 * sides see one state. The last test goes through the registered types themselves and checks their
 * attribute tables.
 */
#include "platform/kel/GenericIf.h"

#include <gmock/gmock.h>

#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/interface/IntfStatus.h"

namespace {

using Bridging::VlanId;
using Kel::GenericIf;
using testing::ElementsAre;
using testing::HasSubstr;

// Runs the work and returns the message of the exception, or "no error". An exception of another
// type passes through and fails the test, so the template argument also checks the kind of
// refusal.
template <class Exception = Kel::UnsupportedException>
std::string errorOf(std::function<void()> const& work) {
  try {
    work();
  } catch (Exception const& error) {
    return error.what();
  }
  return "no error";
}

struct GenericIfTest : testing::Test {
  Kel::Ptr<Bridging::Config> config = Kel::make<Bridging::Config>("config");
  GenericIf const generic{config};
};

TEST_F(GenericIfTest, CreatesReadsWritesAndRemovesThroughTheAccessors) {
  // The braces hold construction values, which are given once, when the entry is made.
  GenericIf const vlan(generic.create("vlanConfig", "10", {{"forceNoStp", "true"}}));
  vlan.set("adminState", {}, "suspended");
  // Here intf is a collection, so the second argument is the key; for a plain attribute such as
  // adminState it is left empty.
  vlan.set("intf", "eth1", "false");
  auto const typed = config->vlanConfig(VlanId(10));
  EXPECT_TRUE(typed->forceNoStp());
  EXPECT_EQ(typed->adminState(), Bridging::VlanAdminState::suspended);
  // The two calls of set; the value given at construction does not count as a change.
  EXPECT_EQ(typed->changeCount(), 2);
  EXPECT_EQ(vlan.get("name")->text, "10");
  EXPECT_EQ(vlan.get("intf", "eth1")->text, "false");
  // No entry for eth2, which differs from an entry whose value is "false", as eth1 has.
  EXPECT_FALSE(vlan.get("intf", "eth2"));
  EXPECT_THAT(vlan.keys("intf"), ElementsAre("eth1"));
  EXPECT_EQ(GenericIf(*generic.get("vlanConfig", "10")), vlan);

  // Removing a key that is absent is no error and leaves the entry for 10 alone.
  generic.remove("vlanConfig", "11");
  EXPECT_EQ(generic.size("vlanConfig"), 1);
  generic.remove("vlanConfig", "10");
  EXPECT_FALSE(generic.get("vlanConfig", "10"));
}

TEST_F(GenericIfTest, ARefusalSaysWhatIsWrongAndChangesNothing) {
  // This creation is the one change that config counts at the end of the test.
  GenericIf const vlan(generic.create("vlanConfig", "10"));
  GenericIf const topologies(Kel::make<Bridging::Topology::Config>("topologies"));
  std::pair<std::function<void()>, char const*> const cases[] = {
      {[&] { generic.get("vlan"); },
       "Bridging::Config has no attribute \"vlan\"; it has: name, bridgeMacAddr, vlanConfig, "
       "switchIntfConfig"},
      {[&] { generic.invoke("run"); },
       "Bridging::Config has no 0-argument operation \"run\"; it has: none"},
      {[&] { vlan.set("vlanId", {}, "11"); }, "vlanId cannot be written"},
      {[&] { vlan.remove("adminState"); }, "adminState cannot be deleted"},
      {[&] { vlan.keys("adminState"); }, "adminState is no collection"},
      {[&] { vlan.create("intf", "eth1"); }, "intf holds no children"},
      {[&] { vlan.set("primaryVlan", {}, "4095"); }, "VlanIdOrNone::value > 4094 not allowed"},
      {[&] { generic.create("vlanConfig", "0"); }, "VlanId::value < 1 or > 4094 not allowed"},
      {[&] {
         // The key may be repeated among the construction values if it agrees; 12 contradicts the
         // key 11.
         generic.create("vlanConfig", "11", {{"vlanId", "12"}});
       },
       "vlanId is the key, and so must be 11"},
      {[&] {
         generic.create("vlanConfig", "11", {{"noStp", "true"}});
       },
       "VlanConfig has no construction value \"noStp\"; it has: vlanId, forceNoStp"},
      {[&] {
         // VLAN 10 exists with forceNoStp false. Creating it again with another construction value
         // is refused rather than ignored.
         generic.create("vlanConfig", "10", {{"forceNoStp", "true"}});
       },
       "Reinstantiating the pointer interface where constructor parameter attribute _forceNoStp "
       "has a different value of true than the current value of false not allowed"},
      {[&] {
         topologies.create("topoConfig", "Cist", {{"nonce", "1"}});
       },
       "TopoConfig needs a value for defaultState"},
      {[] { GenericIf(Kel::Ptr<Kel::Entity>()).text(); }, "null ValidPtr"},
  };
  // The refusals throw different types, so their common base is caught here.
  for (auto const& [work, error] : cases) EXPECT_EQ(errorOf<Kel::Exception>(work), error);
  // Still 1, from VLAN 10: no refused creation left a VLAN 11 or a half-made entry behind, and no
  // refused write touched VLAN 10.
  EXPECT_EQ(config->changeCount(), 1);
  EXPECT_EQ(config->vlanConfig(VlanId(10))->changeCount(), 0);
  EXPECT_EQ(topologies.size("topoConfig"), 0);
}

TEST_F(GenericIfTest, AConstViewIsReadOnlyDownToItsChildren) {
  config->vlanConfigIs(VlanId(10));
  // Being made from a pointer to const is what makes the view read-only; the object itself can
  // still be changed through config.
  GenericIf const view{Kel::Ptr<Bridging::Config const>(config)};
  // The child is fetched through the view and inherits its constness, so the last write below is
  // refused as well.
  GenericIf const vlan(*view.get("vlanConfig", "10"));
  std::function<void()> const writes[] = {
      [&] { view.create("vlanConfig", "11"); },
      [&] { view.remove("vlanConfig", "10"); },
      [&] { vlan.set("adminState", {}, "suspended"); },
  };
  for (auto const& write : writes) {
    EXPECT_EQ(errorOf(write), "attempting to modify a const instance");
  }
}

TEST_F(GenericIfTest, AReferenceTakesOnlyAnObjectOfItsTypeAndConstness) {
  using namespace Bridging::Topology;
  auto const topologies = Kel::make<Config>("topologies");
  auto const cist = topologies->topoConfigIs("Cist", 1, PortState::blocking);
  // Tries to store the value as the topology of VLAN 10 and returns the refusal.
  auto const map = [&](Kel::GenericValue const& value) {
    return errorOf<Kel::RangeException>(
        [&] { GenericIf(topologies).set("vidToTopoMap", "10", value); });
  };
  EXPECT_EQ(map(cist), "no error");
  EXPECT_EQ(map(config), "\"config\" is not an object of the expected type");
  // The name of an existing topology is not enough: a reference takes the object, not text.
  EXPECT_EQ(map("Cist"), "\"Cist\" is not an object of the expected type");
  EXPECT_EQ(map(Kel::Ptr<TopoConfig const>(cist)), "\"Cist\" is read-only");
  // The first assignment still stands after the three refusals. Read as text, a reference gives
  // the name of its object.
  EXPECT_EQ(topologies->vidToTopoMap(VlanId(10)), cist);
  EXPECT_EQ(GenericIf(topologies).get("vidToTopoMap", "10")->text, "Cist");
}

TEST_F(GenericIfTest, AnEntryMayBeOfASubclassAndThenKeepsItsType) {
  GenericIf const dir(Kel::make<Interface::EthIntfStatusDir>("dir"));
  // The type is looked up by name and passed along, so that the entry can be of a subclass of what
  // the directory holds. The key is the same in every call, which makes later calls meet the entry
  // of the first.
  auto const create = [&](char const* type) {
    return GenericIf(dir.create("intfStatus", "lag1", {}, Kel::KelType::find(type)));
  };
  GenericIf const lag = create("Interface::EthLagIntfStatus");
  lag.set("speed", {}, "1000");
  lag.set("portId", {}, "7");
  // The same key and type again give the existing entry instead of a new one.
  EXPECT_EQ(create("Interface::EthLagIntfStatus"), lag);
  // The type counts like a construction value: the key is taken by an entry of another type.
  EXPECT_THAT(errorOf<Kel::NameInUseException>([&] { create("Interface::EthPhyIntfStatus"); }),
              HasSubstr("_type has a different value of Interface::EthPhyIntfStatus"));
  EXPECT_EQ(errorOf([&] { create("Bridging::SwitchIntfConfig"); }),
            "Bridging::SwitchIntfConfig is no Interface::EthIntfStatus");
  EXPECT_EQ(GenericIf(*dir.get("intfStatus", "lag1")), lag);
}

TEST(KelTypeTest, EveryAttributeHasItsOwnNameAndARisingIdentifier) {
  // Without a registered type the loop below would check nothing and pass.
  ASSERT_THAT(Kel::KelType::all(), testing::Contains(&Bridging::Config::kelType()));
  for (Kel::KelType const* type : Kel::KelType::all()) {
    SCOPED_TRACE(type->fullName());
    Kel::AttributeId previous = 0;
    for (Kel::KelAttr const& attribute : type->attributes) {
      // The exchange hands over the previous identifier and stores the current one for the next
      // round. Starting from 0, identifiers 1, 2, 5 pass, while 1, 3, 3 fail at the third.
      EXPECT_GT(attribute.id, std::exchange(previous, attribute.id)) << attribute.name;
      // The lookup returns one attribute for a name. If two shared it, the address would differ
      // for one of them.
      EXPECT_EQ(type->attr(attribute.name), &attribute) << attribute.name << " is declared twice";
    }
  }
}

}  // namespace
