#pragma once

#include "tests/support/SwitchTest.h"

// Four access ports of VLAN 1 on a switch that is not ready, so that the agent configures no
// topology and the test can configure any. The forwarding plane reports what is configured.
class TopologyTest : public SwitchTest {
 protected:
  TopologyTest() {
    play(R"(
      add bridging/config.vlanConfig[1]
      for P in 1..4: add interface/status/eth/intf.intfStatus[eth$P] type=Interface::EthPhyIntfStatus
      for P in 1..4: set interface/status/eth/intf.intfStatus[eth$P].portId $P
      for P in 1..4: add bridging/config.switchIntfConfig[eth$P]
      for P in 1..4: set bridging/config.vlanConfig[1].intf[eth$P] true
      peer forwarding on)");
  }

  // Configures a topology with the members of VLAN 1, and waits for its report.
  void report(std::string const& topology) {
    std::string const path = "bridging/topology/config.topoConfig[" + topology + "]";
    play("add " + path + " nonce=7 defaultState=blocking");
    play("set bridging/topology/config.vidToTopoMap[1] " + path);
    play("advance 0.1");
  }

  Kel::Ptr<Stp::Config> stpConfig() const { return entity<Stp::Config>("stp/config"); }
};
