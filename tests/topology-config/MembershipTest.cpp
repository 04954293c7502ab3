#include "tests/topology-config/TopologyConfigTest.h"

namespace Stp::VellocAgent {
namespace {

using MembershipTest = TopologyConfigTest;

TEST_F(MembershipTest, NotificationOfAWholeCollectionEvaluatesEveryInterface) {
  Quarn::IntfId const eth1("eth1");
  auto const status = entity<Status>("stp/status");
  cli->mstPvstBorderIs(true);
  vlan(10)->intfIs(eth1, true);
  status->vlanMembershipDesiredIs(eth1, true);
  start(mstp_, {});

  status->vlanMembershipDel(eth1);
  vlan(10)->intfNotify();
  play("expect stp/status.vlanMembership[eth1].vids[10] true");

  status->vlanMembershipDel(eth1);
  status->vlanMembershipDesiredNotify();
  play("expect stp/status.vlanMembership[eth1].vids[10] true");
}

// An earlier run that ended without a clean stop left eth1 in VLANs 10, 20 (gone) and 30
// (suspended), and eth2, about which the engine does not ask, in VLAN 10.
TEST_F(MembershipTest, StartWithdrawsWhatNoMachineWouldWrite) {
  play(R"(
    set stp/input/config/cli.mstPvstBorder true
    add bridging/config.vlanConfig[10]
    add bridging/config.vlanConfig[30]
    set bridging/config.vlanConfig[30].adminState suspended
    set bridging/config.vlanConfig[10].intf[eth1] true
    set bridging/config.vlanConfig[30].intf[eth1] true
    set bridging/config.vlanConfig[10].intf[eth2] true
    set stp/status.vlanMembershipDesired[eth1] true
    add stp/status.vlanMembership[eth1]
    for V in 1..3: set stp/status.vlanMembership[eth1].vids[$V0] true
    add stp/status.vlanMembership[eth2]
    set stp/status.vlanMembership[eth2].vids[10] true)");
  start(mstp_, {});
  play(R"(
    expect stp/status.vlanMembership count 1
    expect stp/status.vlanMembership[eth1].vids count 1
    expect stp/status.vlanMembership[eth1].vids[10] true)");
}

// What a start keeps for VLAN 10 on eth1 goes if it is no longer wanted by the time that the VLAN
// has been processed.
TEST_F(MembershipTest, KeptMembershipGoesIfChangedBeforeItsVlanIsProcessed) {
  for (std::string_view change :
       {"set stp/input/config/cli.forceProtocolVersion rstp",
        "set bridging/config.vlanConfig[10].adminState suspended",
        "del stp/status.vlanMembershipDesired[eth1]", "del bridging/config.vlanConfig[10]"}) {
    SCOPED_TRACE(change);
    play(R"(
      set stp/input/config/cli.forceProtocolVersion mstp
      set stp/input/config/cli.mstPvstBorder true
      add bridging/config.vlanConfig[10]
      set bridging/config.vlanConfig[10].intf[eth1] true
      set stp/status.vlanMembershipDesired[eth1] true
      add stp/status.vlanMembership[eth1]
      set stp/status.vlanMembership[eth1].vids[10] true
      start
      expect stp/status.vlanMembership[eth1].vids[10] true)");
    play(change);
    play(R"(
      advance 0.1
      expect stp/status.vlanMembership[eth1] absent
      stop)");
    deleteVlan(10);
  }
}

}  // namespace
}  // namespace Stp::VellocAgent
