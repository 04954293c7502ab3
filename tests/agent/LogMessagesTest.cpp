/*
 * Sends five spanning-tree messages through Kel::log and compares the lines that the fixture's
 * takeOutput hands back, after checking the severity in their definitions. A second test floods
 * one message to see how its limit treats different VLANs.
 */
#include "agent/common/LogMessages.h"

#include "tests/support/SwitchTest.h"

namespace {

using namespace Stp::VellocAgent;
using Bridging::VlanId;

struct LogMessagesTest : SwitchTest {};

TEST_F(LogMessagesTest, ReadAsOperatorsKnowThem) {
  std::vector<int> severities;
  for (auto const* const handle :
       {&SPANTREE_MODE_CHANGE, &SPANTREE_DISABLED, &SPANTREE_TOPOLOGY_LIMIT_EXCEEDED,
        &SPANTREE_TOPOLOGY_ASSIGNED, &SPANTREE_TOPOLOGY_MISMATCH}) {
    severities.push_back(static_cast<int>(handle->definition().severity));
  }
  // The numbers follow the order of the list above: the exceeded limit and the mismatch are 4, the
  // three others 6.
  EXPECT_THAT(severities, testing::ElementsAre(6, 6, 4, 6, 4));

  Kel::log(SPANTREE_MODE_CHANGE, "rstp");
  Kel::log(SPANTREE_DISABLED);
  // The arguments fill the text in order: VLAN 10, at most 63 topologies, 2 VLANs too many.
  Kel::log(SPANTREE_TOPOLOGY_LIMIT_EXCEEDED, VlanId(10), 63, 2);
  Kel::log(SPANTREE_TOPOLOGY_ASSIGNED, VlanId(10));
  Kel::log(SPANTREE_TOPOLOGY_MISMATCH, VlanId(11), 10);
  EXPECT_THAT(
      takeOutput(),
      testing::ElementsAre(
          "log SPANTREE_MODE_CHANGE Spanning tree mode is now rstp.",
          "log SPANTREE_DISABLED Spanning tree is disabled.",
          "log SPANTREE_TOPOLOGY_LIMIT_EXCEEDED No topology created for VLAN 10. The maximum "
          "number of supported topologies is 63. The number of configured VLANs is 2 more than the "
          "number of allowed topologies",
          "log SPANTREE_TOPOLOGY_ASSIGNED A spanning tree topology has been assigned to VLAN 10",
          "log SPANTREE_TOPOLOGY_MISMATCH VLAN 11 is not on the same topology as its primary VLAN "
          "10."));
}

TEST_F(LogMessagesTest, AFloodAboutOneVlanDoesNotSilenceAnother) {
  for (int i = 0; i < 50; ++i) Kel::log(SPANTREE_TOPOLOGY_ASSIGNED, VlanId(10));
  Kel::log(SPANTREE_TOPOLOGY_ASSIGNED, VlanId(20));
  // Ten of the fifty lines for VLAN 10 and the one for VLAN 20 make 11; a limit shared by both
  // VLANs would swallow the last.
  EXPECT_EQ(takeOutput().size(), 11);
}

}  // namespace
