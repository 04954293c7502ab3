/*
 * Puts VLANs through deletion, replacement, suspension and disabling, and checks on which topology
 * each one ends up. A test starts the agent with a protocol version and a set of VLANs, makes its
 * changes, lets the pending work run with settle() and then compares mapping(), topologies() and
 * waiting() as text. Many tests switch hardwareConfigured off first, so that changes meet an agent
 * that is not ready. The LimitTest cases also cap the number of topologies, which leaves some
 * VLANs waiting for room, and read the log to see who got it.
 */
#include "tests/topology-config/TopologyConfigTest.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::VlanId;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using VlanTest = TopologyConfigTest;

// Anchored at the end of the line, so that assigned(2) does not also accept a message about VLAN
// 20.
auto assigned(int vid) { return EndsWith(Kel::concat("has been assigned to VLAN ", vid)); }

TEST_F(VlanTest, DeletedWhileNotReadyIsNeverMappedAgain) {
  start(rapidPvstp_, {10, 20, 30});
  disabledIs(30, true);  // In the backlog when it is deleted.
  plane->hardwareConfiguredIs(false);
  deleteVlan(20);
  deleteVlan(30);
  settle();
  plane->hardwareConfiguredIs(true);
  // This event names a VLAN that no longer exists; it must not bring back the mapping.
  disabledIs(20, false);
  settle();
  EXPECT_EQ(mapping(), "10:Vl10");
  EXPECT_EQ(topologies(), "NoStp Vl10");
  EXPECT_EQ(machine().vlanConfigSm().size(), 1U);
}

TEST_F(VlanTest, ReplacedEntryIsFollowed) {
  start(rapidPvstp_, {10, 20});
  plane->hardwareConfiguredIs(false);
  deleteVlan(10);
  vlan(10);
  plane->hardwareConfiguredIs(true);
  bridging->vlanConfigPut(Bridging::VlanConfig::VlanConfigIs(VlanId(20), /*forceNoStp=*/true));
  settle();
  EXPECT_EQ(mapping(), "10:Vl10 20:NoStp");

  // Only a machine that follows the new entry of VLAN 10 notices this suspension. One that still
  // held the deleted entry would leave "10:Vl10" and its topology in place.
  suspend(10);
  settle();
  EXPECT_EQ(mapping(), "20:NoStp");
  EXPECT_EQ(topologies(), "NoStp");
}

TEST_F(VlanTest, MayGoWithoutEverHavingHadAMachine) {
  start(Version(7), {10});
  deleteVlan(10);
  settle();
  EXPECT_EQ(mapping(), "");
}

// VLAN 30 is disabled and so starts on NoStp, while 20 has Vl20 to itself. Both are deleted while
// nobody listens. The restart must drop both mappings and Vl20, but not NoStp, which was never
// VLAN 30's own.
TEST_F(VlanTest, DeletedWhileStoppedLosesItsMappingAndOnlyItsOwnTopology) {
  disabledIs(30, true);
  start(rapidPvstp_, {10, 20, 30});
  host.stop();
  deleteVlan(20);
  deleteVlan(30);
  host.start();
  EXPECT_EQ(mapping(), "10:Vl10");
  EXPECT_EQ(topologies(), "NoStp Vl10");
}

TEST_F(VlanTest, DisabledAndThenGoneBeforeItsTurnLeavesNoTopologyBehind) {
  start(rapidPvstp_, {10, 20, 30});
  disabledIs(10, true);
  deleteVlan(10);
  disabledIs(20, true);
  suspend(20);
  settle();
  EXPECT_EQ(mapping(), "30:Vl30");
  EXPECT_EQ(topologies(), "NoStp Vl30");
}

// Under rstp_ both VLANs are on Cist. VLAN 10 moves to NoStp even though the hardware is not
// ready, and Cist must survive because VLAN 20 is still mapped to it.
TEST_F(VlanTest, SentToNoStpNeverTakesASharedTopologyWithIt) {
  start(rstp_, {10, 20});
  disabledIs(10, true);
  plane->hardwareConfiguredIs(false);
  cli->forceProtocolVersionIs(rapidPvstp_);
  settle();
  EXPECT_EQ(mapping(), "10:NoStp 20:Cist");
}

// VLANs 1 and 2 have topologies. Of those that wait, 40 comes first, then 20, then 30.
class LimitTest : public TopologyConfigTest {
 protected:
  LimitTest() {
    // NoStp counts towards the limit: with Vl1 and Vl2 it makes three.
    plane->maximumTopologiesSupportedIs(3);
    start(rapidPvstp_, {1, 2, 20, 30, 40});
    // Drops the messages of the start, so that a test sees those of its own steps.
    takeOutput();
  }
};

// Room that the limit gives goes in VLAN order, room that a VLAN gives up to the first that waits.
TEST_F(LimitTest, RaisedOrLiftedLimitWakesTheWaitingVlans) {
  plane->maximumTopologiesSupportedIs(4);
  settle();
  // The expected text has 20 before 2 because whole entries are compared as characters, and '0'
  // sorts before ':'.
  EXPECT_EQ(mapping(), "1:Vl1 20:Vl20 2:Vl2");
  EXPECT_EQ(waiting(), "30 40");
  EXPECT_THAT(takeOutput(),
              ElementsAre(assigned(20), HasSubstr("for VLAN 30."), HasSubstr("for VLAN 40.")));

  // VLAN 1 gives up its room, which goes to 40, the first that waits, and not to 30, the lowest.
  // No settle() is needed in between.
  deleteVlan(1);
  EXPECT_EQ(mapping(), "20:Vl20 2:Vl2 40:Vl40");
  EXPECT_THAT(takeOutput(), ElementsAre(assigned(40)));

  // Zero means no limit.
  plane->maximumTopologiesSupportedIs(0);
  settle();
  EXPECT_EQ(mapping(), "20:Vl20 2:Vl2 30:Vl30 40:Vl40");
  EXPECT_EQ(waiting(), "");
  EXPECT_THAT(takeOutput(), ElementsAre(assigned(30)));
}

// The room of VLAN 1 is offered in waiting order: 40 is suspended, 20 is deleted, so 30 gets it.
TEST_F(LimitTest, ActivationPassesOverVlansThatAreSuspendedOrGone) {
  suspend(1);
  suspend(40);
  plane->hardwareConfiguredIs(false);
  deleteVlan(20);
  settle();
  EXPECT_EQ(mapping(), "2:Vl2 30:Vl30");
  EXPECT_EQ(waiting(), "");
  EXPECT_THAT(takeOutput(), ElementsAre(assigned(30)));
}

// The fourth place goes to Vl40 because of the private-VLAN link between 2 and 40. When VLAN 1
// leaves, 40 is first in the waiting order but needs no room, so 20 takes it and 30 goes on
// waiting.
TEST_F(LimitTest, RoomGoesToTheNextIfTheFirstAlreadyHasItsTopology) {
  plane->maximumTopologiesSupportedIs(4);
  primaryIs(2, 40);
  settle();
  EXPECT_EQ(topologies(), "NoStp Vl1 Vl2 Vl40");

  deleteVlan(1);
  EXPECT_EQ(mapping(), "20:Vl20 2:Vl2 40:Vl40");
  EXPECT_EQ(waiting(), "30");
}

// A disabled VLAN leaves the waiting list at once and is mapped to NoStp by settle(). Enabled
// again but suspended before the next settle(), it neither waits nor gets a message.
TEST_F(LimitTest, InactiveVlanEndsUnmappedAndUnlogged) {
  disabledIs(30, true);
  EXPECT_EQ(waiting(), "20 40");
  settle();
  EXPECT_EQ(mapping(), "1:Vl1 2:Vl2 30:NoStp");

  disabledIs(30, false);
  suspend(30);
  deleteVlan(40);
  settle();
  EXPECT_EQ(mapping(), "1:Vl1 2:Vl2");
  EXPECT_EQ(waiting(), "20");
  EXPECT_THAT(takeOutput(), IsEmpty());
}

// Spanning tree is disabled on 40 while its removal from the waiting list waits for readiness.
TEST_F(LimitTest, OnlyAVlanThatGetsATopologyOfItsOwnIsLoggedAsAssigned) {
  suspend(1);
  plane->hardwareConfiguredIs(false);
  disabledIs(40, true);
  settle();
  EXPECT_EQ(mapping(), "20:Vl20 2:Vl2 40:NoStp");
  EXPECT_THAT(takeOutput(), ElementsAre(assigned(20)));
}

// VLAN 20 waits and so has no topology. The handler has to go on past the null topoConfig, or 20
// would stay on the waiting list.
TEST_F(LimitTest, WaitingVlanThatGoesInactiveIsTracedAsGoingOn) {
  traceLevelsIs({2});
  suspend(20);
  settle();
  Lines const traces = takeTraces();
  EXPECT_THAT(traces, Contains("StpConfigSm::handleInactiveVlan null topoConfig"));
  EXPECT_THAT(traces, Not(Contains(HasSubstr("returning"))));
  EXPECT_EQ(waiting(), "30 40");
}

// With the hardware not ready, the room of VLAN 1 is not handed over on the spot. It is given out
// later in VLAN order, so 20 gets it although 40 is ahead in the waiting order.
TEST_F(LimitTest, RoomLeftWhileNotReadyGoesToTheLowestWaitingVlan) {
  plane->hardwareConfiguredIs(false);
  deleteVlan(1);
  deleteVlan(30);
  plane->hardwareConfiguredIs(true);
  EXPECT_THAT(takeOutput(), IsEmpty());
  settle();
  EXPECT_EQ(mapping(), "20:Vl20 2:Vl2");
  EXPECT_EQ(waiting(), "40");
}

// On "NoStp" they would all forward, while the VLANs that have a tree still run it.
TEST_F(LimitTest, NobodyIsActivatedIntoAModeThatWaitsForReadiness) {
  suspend(1);
  plane->hardwareConfiguredIs(false);
  cli->forceProtocolVersionIs(none_);
  settle();
  EXPECT_EQ(mapping(), "2:Vl2");
  EXPECT_EQ(topologies(), "NoStp Vl2");
}

TEST_F(LimitTest, HoldsInBackupModeButNotForSharedTopologies) {
  cli->forceProtocolVersionIs(backup_);
  settle();
  EXPECT_EQ(mapping(), "1:Bkup1 2:Bkup2");
  EXPECT_EQ(waiting(), "20 30 40");

  mstMapIs("000100010002000200140003");
  cli->forceProtocolVersionIs(mstp_);
  settle();
  // Five VLANs are mapped with the limit still at 3, and nobody waits: shared topologies are not
  // held back by it.
  EXPECT_EQ(mapping(), "1:Msti1 20:Msti3 2:Msti2 30:Cist 40:Cist");
  EXPECT_EQ(waiting(), "");
}

}  // namespace
}  // namespace Stp::VellocAgent
