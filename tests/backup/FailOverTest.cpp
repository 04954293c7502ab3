#include "tests/support/SwitchTest.h"

namespace {

using Bridging::VlanId;
using Bridging::Topology::PortState;

// Backup mode with VLANs 10 and 20, both on the pair eth1/eth2 and on the unpaired eth3. The pair
// prefers its backup for VLAN 20.
class FailOverTest : public SwitchTest {
 protected:
  FailOverTest() {
    play(R"(
      set bridging/config.bridgeMacAddr 02:00:00:00:00:01
      set bridging/topology/status.hardwareConfigured true
      for P in 1..3: add interface/config/all.intfConfig[eth$P]
      for V in 1..2: add bridging/config.vlanConfig[$V0]
      for V in 1..2: for P in 1..3: set bridging/config.vlanConfig[$V0].intf[eth$P] true
      set stp/input/config/cli.forceProtocolVersion backup
      add stp/input/config/cli.backupIntfConfig[eth1] backupIntfName=eth2
      set stp/input/config/cli.backupToBackupIntfConfig[eth2] stp/input/config/cli.backupIntfConfig[eth1]
      set stp/input/config/cli.backupIntfConfig[eth1].backupPreferredVlans[20] true
      peer forwarding on
      start
      advance 0.1)");
    configure("preemptionDelay 3000");
  }

  void configure(std::string_view setting) {
    play(Kel::concat("set stp/input/config/cli.backupIntfConfig[eth1].", setting));
  }
  void leave(std::string_view intf, int vlan) {
    play(Kel::concat("del bridging/config.vlanConfig[", vlan, "].intf[", intf, "]\nadvance 0.001"));
  }
  void join(std::string_view intf, int vlan) {
    play(Kel::concat("set bridging/config.vlanConfig[", vlan, "].intf[", intf,
                     "] true\nadvance 0.001"));
  }

  Kel::Ptr<Bridging::Topology::TopoConfig> topology(int vlan) const {
    return entity<Bridging::Topology::Config>("bridging/topology/config")
        ->topoConfig(Kel::concat("Bkup", vlan));
  }

  // eth1 to eth3 as F(orwarding), B(locking) or - (no entry), then the side that the status names.
  std::string states(int vlan) const { return states(*topology(vlan), vlan); }
  std::string states(Bridging::Topology::TopoConfig const& topology, int vlan) const {
    std::string text;
    for (char const* name : {"eth1", "eth2", "eth3"}) {
      auto const port = topology.topoPortConfig(Quarn::IntfId(name));
      text += !port ? '-' : port->state() == PortState::forwarding ? 'F' : 'B';
    }
    auto const status = entity<Stp::Status>("stp/status")->backupIntfStatus("eth1");
    if (status && status->primaryActiveVlan(VlanId(vlan))) text += " primary";
    if (status && status->backupActiveVlan(VlanId(vlan))) text += " backup";
    return text;
  }

  U32 flushes(char const* intf, int vlan) const {
    return topology(vlan)->topoPortConfig(Quarn::IntfId(intf))->fdbFlush();
  }
};

TEST_F(FailOverTest, TheBackupTakesOverAtOnceAndThePrimaryReturnsAfterTheDelay) {
  EXPECT_EQ(states(10), "FBF primary");
  leave("eth1", 10);
  EXPECT_EQ(states(10), "-FF backup");

  U32 const flushesBefore = flushes("eth2", 10);
  join("eth1", 10);
  configure("preemptionDelay 1");
  play("advance 2.99");
  EXPECT_EQ(states(10), "BFF backup");
  play("advance 0.02");
  EXPECT_EQ(states(10), "FBF primary");
  EXPECT_EQ(flushes("eth2", 10), flushesBefore + 1);

  configure("preemptionDelay 0");
  leave("eth1", 10);
  join("eth1", 10);
  EXPECT_EQ(states(10), "FBF primary");
}

TEST_F(FailOverTest, APreferredBackupIsTheSideThatWaits) {
  leave("eth1", 20);
  join("eth1", 20);
  EXPECT_EQ(states(20), "BFF backup");

  leave("eth2", 20);
  join("eth2", 20);
  play("advance 2.99");
  EXPECT_EQ(states(20), "FBF primary");
  play("advance 0.02");
  EXPECT_EQ(states(20), "BFF backup");
}

TEST_F(FailOverTest, AFlappingPrimaryStartsItsDelayAgainButNeverLeavesThePairDark) {
  leave("eth1", 10);
  join("eth1", 10);
  play("advance 2");
  leave("eth1", 10);
  join("eth1", 10);
  play("advance 2");
  EXPECT_EQ(states(10), "BFF backup");

  leave("eth2", 10);
  EXPECT_EQ(states(10), "F-F primary");
  leave("eth1", 10);
  EXPECT_EQ(states(10), "--F");
}

TEST_F(FailOverTest, AChoiceOfTheSameBridgeAddressLeavesTheDelayRunning) {
  leave("eth1", 10);
  join("eth1", 10);
  play(R"(
    add stp/input/config/peer type=Stp::Input::ExternalConfig
    set stp/input/config/peer.bridgeAddr 02:00:00:00:00:01
    set bridging/config.bridgeMacAddr 02:00:00:00:00:02
    expect stp/topology/status.bridgeAddrChangeCount 3
    advance 2.9)");
  EXPECT_EQ(states(10), "BFF backup");
  play("advance 0.2");
  EXPECT_EQ(states(10), "FBF primary");
}

TEST_F(FailOverTest, StoppingWritesNothingAndStartingDoesNotWait) {
  leave("eth1", 10);
  join("eth1", 10);
  play("stop\nadvance 5\nset bridging/topology/status.hardwareConfigured false");
  EXPECT_EQ(states(10), "BFF backup");
  play("start");
  EXPECT_EQ(states(10), "FBF primary");
}

TEST_F(FailOverTest, ATopologyThatGoesBlocksItsPairsAndComesBackAfresh) {
  auto const old = topology(10);
  play("set bridging/config.vlanConfig[10].adminState suspended\nadvance 0.1");
  EXPECT_EQ(states(*old, 10), "BBF");
  play("set bridging/config.vlanConfig[10].adminState active\nadvance 4");
  EXPECT_EQ(states(10), "FBF primary");
}

TEST_F(FailOverTest, APairGoesWithEitherInterfaceAndComesBackWhole) {
  play("del interface/config/all.intfConfig[eth3]");
  EXPECT_EQ(states(10), "FBF primary");
  for (char const* intf : {"eth1", "eth2"}) {
    SCOPED_TRACE(intf);
    play(Kel::concat("del interface/config/all.intfConfig[", intf, "]\n", R"(
      expect stp/config.backupIntfConfig count 0
      expect stp/status.backupIntfStatus count 0
      expect stp/input/config/cli.backupIntfConfig count 1)"));
    EXPECT_EQ(states(10), "FFF");
    EXPECT_EQ(states(20), "FFF");
    U32 const primaryFlushes = flushes("eth1", 10);
    U32 const backupFlushes = flushes("eth2", 20);
    play(Kel::concat("add interface/config/all.intfConfig[", intf, "]\n", R"(
      expect stp/config.backupToBackupIntfConfig[eth2] eth1
      expect stp/config.backupIntfConfig[eth1].preemptionDelay 3000
      expect stp/config.backupIntfConfig[eth1].backupPreferredVlans[20] true)"));
    EXPECT_EQ(states(10), "FBF primary");
    EXPECT_EQ(states(20), "BFF backup");
    // Decided once, with its preferred VLANs: the side that goes on forwarding is not flushed.
    EXPECT_EQ(flushes("eth1", 10), primaryFlushes);
    EXPECT_EQ(flushes("eth2", 20), backupFlushes);
  }
}

TEST_F(FailOverTest, APairThatAStartFindsIncompleteComesInWithItsLastInterface) {
  play(R"(
    stop
    del interface/config/all.intfConfig[eth2]
    for P in 4..7: add stp/input/config/cli.backupIntfConfig[eth$P] backupIntfName=po$P
    add stp/input/config/cli.backupIntfConfig[eth3] backupIntfName=eth4
    set stp/input/config/cli.backupToBackupIntfConfig[eth4] stp/input/config/cli.backupIntfConfig[eth3]
    start
    expect stp/config.backupIntfConfig count 0
    expect stp/status.backupIntfStatus count 0)");
  EXPECT_EQ(states(10), "FFF");
  play(R"(
    add interface/config/all.intfConfig[eth2]
    expect stp/config.backupIntfConfig count 1
    expect stp/config.backupToBackupIntfConfig[eth2] eth1
    add interface/config/all.intfConfig[eth4]
    expect stp/config.backupIntfConfig count 2
    expect stp/config.backupToBackupIntfConfig[eth4] eth3)");
  EXPECT_EQ(states(10), "FBF primary");
  EXPECT_EQ(states(20), "BFF backup");
}

// The pair's entry makes the pair. A reference counts only for the backup of the entry that it
// names, and only while that entry is in force.
TEST_F(FailOverTest, APairHoldsWithoutItsReferenceAndAStrayReferenceHoldsNothing) {
  play("del stp/input/config/cli.backupToBackupIntfConfig[eth2]");
  leave("eth2", 10);
  join("eth2", 10);
  EXPECT_EQ(states(10), "FBF primary");

  play(
      "set stp/input/config/cli.backupToBackupIntfConfig[eth3] "
      "stp/input/config/cli.backupIntfConfig[eth1]");
  leave("eth3", 10);
  join("eth3", 10);
  EXPECT_EQ(states(10), "FBF primary");
  leave("eth1", 10);
  EXPECT_EQ(states(10), "-FF backup");
  play(R"(
    del interface/config/all.intfConfig[eth3]
    expect stp/config.backupIntfConfig count 1)");
}

TEST_F(FailOverTest, AReferenceThatOutlivesItsPairBlocksNothing) {
  play("del stp/input/config/cli.backupIntfConfig[eth1]");
  EXPECT_EQ(states(10), "FFF");
  leave("eth2", 10);
  join("eth2", 10);
  EXPECT_EQ(states(10), "FFF");
  play("del stp/input/config/cli.backupToBackupIntfConfig[eth2]");
  leave("eth1", 10);
  EXPECT_EQ(states(10), "-FF");
}

TEST_F(FailOverTest, MalformedNamesLeftInTheConfigurationDisturbNothing) {
  play("stop");
  for (char const* name : {"Bkup", "Bkup0", "Bkup4095", "Bkupx"}) {
    std::string const path = Kel::concat("bridging/topology/config.topoConfig[", name, ']');
    play(Kel::concat("add ", path, " nonce=7 defaultState=blocking\nfor P in 1..2: add ", path,
                     ".topoPortConfig[eth$P] nonce=1 state=blocking"));
  }
  play("start\nadvance 1");
  leave("eth1", 10);
  EXPECT_EQ(states(10), "-FF backup");
  play(R"(
    set stp/input/config/cli.forceProtocolVersion none
    expect bridging/topology/config.topoConfig count 1)");
}

TEST_F(FailOverTest, APairIsNotLeftLoopingWhenAPortModeEnds) {
  play(R"(
    add stp/portMode/test type=Stp::PortModeConfig
    for P in 1..2: set stp/portMode/test.portMode[eth$P] 1
    del stp/portMode/test.portMode[eth1])");
  EXPECT_EQ(states(10), "FFF primary");
  play("set stp/portMode/test.portMode[eth2] 2");
  EXPECT_EQ(states(10), "FBF primary");
  EXPECT_EQ(states(20), "BFF backup");

  // Where there is no loop, the delay runs on.
  leave("eth1", 10);
  join("eth1", 10);
  play("del stp/portMode/test.portMode[eth2]");
  EXPECT_EQ(states(10), "BFF backup");
}

TEST_F(FailOverTest, APortInPortModeOneForwardsWhateverItsPairDecides) {
  play(R"(
    add stp/portMode/test type=Stp::PortModeConfig
    set stp/portMode/test.portMode[eth2] 1)");
  EXPECT_EQ(states(10), "FFF primary");

  // The primary fails and takes over again, and the pair no longer prefers the backup anywhere.
  leave("eth1", 10);
  join("eth1", 10);
  play("advance 3");
  EXPECT_EQ(states(10), "FFF primary");
  configure("backupPreferredVlans[20] false");
  EXPECT_EQ(states(20), "FFF primary");

  // Not even for a moment at a start.
  U32 const flushesBefore = flushes("eth2", 10);
  play("stop\nstart\nadvance 0.1");
  EXPECT_EQ(states(10), "FFF primary");
  EXPECT_EQ(flushes("eth2", 10), flushesBefore);

  play("del stp/portMode/test.portMode[eth2]");
  EXPECT_EQ(states(10), "FBF primary");
  EXPECT_EQ(states(20), "FBF primary");

  // The status names the side that the pair lets forward.
  play("set stp/portMode/test.portMode[eth1] 1");
  configure("backupPreferredVlans[20] true");
  EXPECT_EQ(states(20), "FFF backup");

  // A side whose mode ends blocks again, while the other is still held forwarding.
  play("set stp/portMode/test.portMode[eth2] 1");
  EXPECT_EQ(states(10), "FFF primary");
  play("del stp/portMode/test.portMode[eth2]");
  EXPECT_EQ(states(10), "FBF primary");
}

TEST_F(FailOverTest, APairBlocksAgainWhenTheInputOfItsPortModeGoes) {
  play(R"(
    add stp/portMode/test type=Stp::PortModeConfig
    set stp/portMode/test.portMode[eth2] 1)");
  EXPECT_EQ(states(10), "FFF primary");
  play("del stp/portMode/test");
  EXPECT_EQ(states(10), "FBF primary");
  EXPECT_EQ(states(20), "BFF backup");
}

TEST_F(FailOverTest, APairThatWasRemovedWhileTheAgentWasStoppedBlocksNoMore) {
  play(R"(
    stop
    del stp/input/config/cli.backupToBackupIntfConfig[eth2]
    del stp/input/config/cli.backupIntfConfig[eth1]
    start)");
  EXPECT_EQ(states(10), "FFF");
  EXPECT_EQ(states(20), "FFF");
}

}  // namespace
