// The two owners of a private-VLAN secondary's ports.

#include <string>
#include <vector>

#include "platform/kel/Trace.h"
#include "tests/port-state/PortStateTest.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::SwitchportMode;
using testing::ElementsAre;
using testing::IsEmpty;

// Vl20 is the secondary of Vl10. The engine has all ports forwarding in the primary and learning in
// the secondary, so a port's state tells who owns it; blocking is nobody.
struct SecondaryTopologyTest : PortStateTest {
  SecondaryTopologyTest() {
    switchport("trunk", SwitchportMode::trunk);
    switchport("access", SwitchportMode::access);
    switchport("routed", SwitchportMode::routed);
    for (Kel::Name const& intf : interfaces) {
      report("Vl10", intf, PortState::forwarding);
      report("Vl20", intf, PortState::learning);
      entry("Vl10", intf);
      entry("Vl20", intf);
    }
    start();
    privateVlans->link("Vl20", "Vl10");
  }

  void switchport(Kel::Name const& intf, SwitchportMode mode, int nativeVlan = 1) const {
    bridging->switchIntfConfigIs(Quarn::IntfId(intf))
        ->switchportModeAndNativeVlanIs({mode, Bridging::VlanId(nativeVlan)});
  }

  std::vector<EntryState> states(Kel::Name const& topology = "Vl20") const {
    std::vector<EntryState> states;
    for (Kel::Name const& intf : interfaces) states.push_back(state(topology, intf));
    return states;
  }

  std::vector<Kel::Name> const interfaces = {"trunk", "access", "routed", "unconfigured"};
};

TEST_F(SecondaryTopologyTest, TrunksFollowTheSecondaryAndOtherPortsThePrimary) {
  EXPECT_THAT(states(), ElementsAre(learning, forwarding, forwarding, blocking));
  EXPECT_THAT(states("Vl10"), testing::Each(forwarding));

  report("Vl10", "access", PortState::discarding)->fdbFlushIs(3);
  report("Vl10", "trunk", PortState::discarding);
  report("Vl20", "routed", PortState::discarding);
  EXPECT_THAT(states(), ElementsAre(learning, blocking, forwarding, blocking));
  EXPECT_EQ(entry("Vl20", "access")->fdbFlush(), 3);

  privateVlans->unlink("Vl20");
  report("Vl10", "access", PortState::forwarding);
  EXPECT_THAT(states(), ElementsAre(learning, learning, blocking, learning));
}

TEST_F(SecondaryTopologyTest, EachOwnerComesAndGoesWithTheStatusThatItWatches) {
  StateHistory access(entry("Vl20", "access"));
  engine->stpiStatusDel("Vl20");
  EXPECT_THAT(states(), ElementsAre(blocking, forwarding, forwarding, blocking));
  EXPECT_THAT(access.take(), IsEmpty());

  engine->stpiStatus("Vl10")->mstiStatusPut(newStatus("Vl10", "routed", PortState::learning));
  EXPECT_THAT(states(), ElementsAre(blocking, blocking, learning, blocking));

  report("Vl20", "trunk", PortState::forwarding);
  engine->stpiStatusDel("Vl10");
  EXPECT_THAT(states(), ElementsAre(forwarding, blocking, blocking, blocking));
}

TEST_F(SecondaryTopologyTest, APortPassesStraightToItsNewOwnerAndTheOldOneLetsGo) {
  StateHistory history(entry("Vl20", "trunk"));
  switchport("trunk", SwitchportMode::trunk, 5);
  EXPECT_THAT(history.take(), IsEmpty());

  switchport("trunk", SwitchportMode::access);
  report("Vl20", "trunk", PortState::discarding);
  report("Vl20", "trunk", PortState::learning);
  EXPECT_THAT(history.take(), ElementsAre(forwarding));

  switchport("trunk", SwitchportMode::trunk);
  report("Vl10", "trunk", PortState::discarding);
  EXPECT_THAT(history.take(), ElementsAre(learning));

  report("Vl20", "trunk", PortState::forwarding);
  bridging->switchIntfConfigDel(Quarn::IntfId("trunk"));
  EXPECT_THAT(history.take(), ElementsAre(forwarding, blocking));

  // A new switch interface gets its owner although it never leaves the default mode.
  bridging->switchIntfConfigIs(Quarn::IntfId("unconfigured"));
  EXPECT_EQ(state("Vl20", "unconfigured"), forwarding);
}

// The old owner traces that it lets the port go, whether the port's mode or its status sends it.
TEST_F(SecondaryTopologyTest, AnOwnerThatLetsAPortGoTracesItsTearingDown) {
  std::vector<std::string> traces;
  Kel::TraceSink const sink(
      [&](Kel::TraceRecord const& trace) { traces.emplace_back(trace.text); });
  Kel::TraceFacility::named("Velloc").levelEnabledIs(2, true);
  switchport("trunk", SwitchportMode::access);
  status("Vl10")->mstiPortStatusDel("routed");
  Kel::TraceFacility::named("Velloc").levelEnabledIs(2, false);
  EXPECT_THAT(traces, testing::IsSupersetOf({
                          "MstiStatusSm::handleMstiPortStatusSm: Vl20 tearing down sm for trunk",
                          "MstiStatusSm::handleMstiPortStatusSm: Vl10 tearing down sm for routed",
                      }));
}

TEST_F(SecondaryTopologyTest, APortWhoseNewOwnerHasNoWordOnItIsHandedBack) {
  status("Vl20")->mstiPortStatusDel("access");
  switchport("access", SwitchportMode::trunk);
  EXPECT_EQ(state("Vl20", "access"), blocking);

  // The ordinary machine follows the modes also while there is no secondary machine.
  engine->stpiStatusDel("Vl10");
  switchport("trunk", SwitchportMode::access);
  switchport("routed", SwitchportMode::trunk);
  EXPECT_THAT(states(), ElementsAre(blocking, blocking, learning, blocking));
}

TEST_F(SecondaryTopologyTest, APortModeResyncReadsTheStatusOfEachPortsOwner) {
  machine->portModeConfigIs(modes);
  EXPECT_THAT(states(), ElementsAre(learning, forwarding, forwarding, blocking));

  for (Kel::Name const& intf : interfaces) {
    modes->portModeIs(intf, PortModeConfig::alwaysForwarding);
  }
  report("Vl10", "routed", PortState::discarding);
  EXPECT_THAT(states(), testing::Each(forwarding));
  modes->portModeDelAll();
  EXPECT_THAT(states(), ElementsAre(learning, forwarding, blocking, blocking));
}

TEST_F(SecondaryTopologyTest, ASecondaryThatIsAlsoAPrimaryKeepsBothRoles) {
  privateVlans->link("Vl30", "Vl20");
  EXPECT_EQ(state("Vl30", "access"), learning);
  EXPECT_EQ(state("Vl20", "access"), forwarding);

  engine->stpiStatusDel("Vl20");
  EXPECT_EQ(state("Vl30", "access"), blocking);
}

TEST_F(SecondaryTopologyTest, DroppingTheMachineWritesNoPortState) {
  machine = nullptr;
  EXPECT_THAT(states(), ElementsAre(learning, forwarding, forwarding, blocking));
  EXPECT_THAT(states("Vl10"), testing::Each(forwarding));
}

}  // namespace
}  // namespace Stp::VellocAgent
