#include "tests/support/SwitchTest.h"

namespace {

struct ForwardingPeerTest : SwitchTest {};

TEST_F(ForwardingPeerTest, ReportsTheMembersOfMappedVlansOnALaterPass) {
  play(R"(
    peer forwarding on
    add bridging/config.vlanConfig[10]
    for P in 1..2: set bridging/config.vlanConfig[10].intf[eth$P] true
    add bridging/topology/config.topoConfig[A] nonce=7 defaultState=blocking
    set bridging/topology/config.vidToTopoMap[10] bridging/topology/config.topoConfig[A]
    expect bridging/topology/status.topoStatus count 0
    advance 0
    expect bridging/topology/status.topoStatus[A].nonce 7
    expect bridging/topology/status.topoStatus[A].topoPortStatus count 2)");
}

}  // namespace
