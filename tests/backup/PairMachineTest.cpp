#include "tests/topology-config/TopologyConfigTest.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::VlanId;

// Backup mode, with three interfaces in VLANs 10 and 20. Pairs are written as the merge would.
class PairMachineTest : public TopologyConfigTest {
 protected:
  PairMachineTest() {
    play(R"(
      add bridging/config.vlanConfig[10]
      add bridging/config.vlanConfig[20]
      for P in 1..3: add interface/config/all.intfConfig[eth$P]
      for P in 1..3: set bridging/config.vlanConfig[10].intf[eth$P] true
      for P in 1..3: set bridging/config.vlanConfig[20].intf[eth$P] true
      peer forwarding on)");
    start(backup_, {});
  }

  Kel::Ptr<BackupIntfConfig> pair() { return merged->backupIntfConfigIs("eth1", "eth2"); }

  // "Bkup10:eth2 Bkup20:eth1"
  std::string blocked() const {
    return describe(config->topoConfig(), [](auto const& topo) {
      std::string text;
      for (auto const& [intfId, port] : topo.value->topoPortConfig()) {
        if (port->state() != Bridging::Topology::PortState::forwarding) {
          text += Kel::concat(topo.key, ':', intfId);
        }
      }
      return text;
    });
  }

  // "10 / 20": the VLANs of the primary and those of the backup.
  std::string activeVlans() const {
    auto const vlans = [](auto const& set) {
      return describe(set, [](auto const& entry) { return Kel::concat(entry.key); });
    };
    auto const entry = status->backupIntfStatus("eth1");
    if (!entry) return "no status";
    return vlans(entry->primaryActiveVlan()) + " / " + vlans(entry->backupActiveVlan());
  }

  Kel::Ptr<Config> const merged = entity<Config>("stp/config");
  Kel::Ptr<Status> const status = entity<Status>("stp/status");
};

TEST_F(PairMachineTest, SetsThePortsFromThePairsCreationToItsEnd) {
  pair();
  EXPECT_EQ(blocked(), "Bkup10:eth2 Bkup20:eth2");
  EXPECT_EQ(activeVlans(), "10 20 / ");

  pair()->backupPreferredVlansIs(VlanId(20), true);
  EXPECT_EQ(blocked(), "Bkup10:eth2 Bkup20:eth1");
  EXPECT_EQ(activeVlans(), "10 / 20");

  pair()->backupPreferredVlansIs(VlanId(20), false);
  EXPECT_EQ(blocked(), "Bkup10:eth2 Bkup20:eth2");

  merged->backupIntfConfigDel("eth1");
  EXPECT_EQ(blocked(), "");
  EXPECT_EQ(activeVlans(), "no status");
}

TEST_F(PairMachineTest, DissolvedPairOpensNoPortOfASpanningTree) {
  play(R"(
    del bridging/config.vlanConfig[20]
    for P in 1..3: del bridging/config.vlanConfig[10].intf[eth$P]
    set bridging/config.vlanConfig[10].intf[eth2] true
    set stp/input/config/cli.forceProtocolVersion rapidPvstp
    advance 0.1
    set bridging/topology/status.hardwareConfigured false
    set stp/input/config/cli.forceProtocolVersion backup)");
  pair();
  merged->backupIntfConfigDel("eth1");
  EXPECT_EQ(blocked(), "Vl10:eth2");
}

// A topology that an earlier run left has its default state, which a start writes again.
TEST_F(PairMachineTest, DissolvedPairOpensNoPortOfATopologyThatIsNotItsOwn) {
  play(R"(
    add bridging/topology/config.topoConfig[Mst] nonce=3 defaultState=blocking
    add bridging/topology/config.topoConfig[Mst].topoPortConfig[eth2] nonce=1 state=blocking)");
  pair();
  merged->backupIntfConfigDel("eth1");
  EXPECT_EQ(blocked(), "Mst:eth2");
}

TEST_F(PairMachineTest, StatusKeepsNothingFromEarlier) {
  status->backupIntfStatusIs("eth1", "eth3")->backupActiveVlanIs(VlanId(99), true);
  pair();
  EXPECT_EQ(activeVlans(), "10 20 / ");

  status->backupIntfStatus("eth1")->backupActiveVlanIs(VlanId(99), true);
  pair()->backupPreferredVlansNotify();
  EXPECT_EQ(activeVlans(), "10 20 / ");

  status->backupIntfStatus("eth1")->primaryActiveVlanIs(VlanId(99), true);
  pair()->backupPreferredVlansIs(VlanId(99), true);
  EXPECT_EQ(activeVlans(), "10 20 / ");
}

TEST_F(PairMachineTest, ReplacedPairFreesItsFormerBackup) {
  pair();
  merged->backupIntfConfigPut(BackupIntfConfig::BackupIntfConfigIs("eth1", "eth3"));
  EXPECT_EQ(blocked(), "Bkup10:eth3 Bkup20:eth3");
  play("expect stp/status.backupIntfStatus[eth1].backupIntfName eth3");
}

TEST_F(PairMachineTest, DoesNothingOutsideBackupMode) {
  pair();
  plane->hardwareConfiguredIs(false);
  cli->forceProtocolVersionIs(rstp_);
  pair()->backupPreferredVlansIs(VlanId(20), true);
  pair()->backupPreferredVlansNotify();
  EXPECT_EQ(blocked(), "Bkup10:eth2 Bkup20:eth2");
  EXPECT_EQ(activeVlans(), "10 20 / ");

  plane->hardwareConfiguredIs(true);
  EXPECT_EQ(activeVlans(), "no status");
}

TEST_F(PairMachineTest, PassesOverATopologyWithoutAVlanInItsName) {
  config->topoConfigIs("Bkup5000", 0, Bridging::Topology::PortState::blocking);
  pair();
  EXPECT_EQ(activeVlans(), "10 20 / ");
}

}  // namespace
}  // namespace Stp::VellocAgent
