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

}  // namespace
}  // namespace Stp::VellocAgent
