#pragma once

#include <optional>

#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/interface/IntfStatus.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "topology-status/InstancePortSettings.h"

namespace Stp::VellocAgent {

class BrTopologyStatusSm;
class LagIntfSm;

// Writes the ports that the forwarding plane reports in one topology into the protocol engine's
// configuration, and enables those that take part in it. A port has three entries there: its own,
// one in the spanning-tree instance (the instance port) and one in the topology (the topology
// port). None is ever deleted. The machine watches only the reports; its parent relays the rest.
class TopologyStatusSm : public Kel::StateMachine {
 public:
  KEL_TYPE(TopologyStatusSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, topologyStatus, bridgingConfig, stpConfig, stpiConfig,
                 mstiConfig, ethIntfStatusDir);

  TopologyStatusSm(Kel::Activity activity, Kel::String8 name,
                   Kel::Ptr<Bridging::Topology::TopoStatus const> topologyStatus,
                   Kel::Ptr<Bridging::Config const> bridgingConfig, Kel::Ptr<Config> stpConfig,
                   Kel::Ptr<StpiConfig> stpiConfig, Kel::Ptr<MstiConfig> mstiConfig,
                   Kel::Ptr<Interface::EthIntfStatusDir const> ethIntfStatusDir,
                   BrTopologyStatusSm* brTopologyStatusSm);

  void handleInitialized();
  void handlePortStatus();
  void handlePortStatus(Quarn::IntfId intf);
  void handlePortModeConfig();
  void handlePortModeConfig(Kel::String8 intfName);

  // The interface must have an Ethernet status with a valid port number. Raises a range error if
  // the name of a per-VLAN instance holds no VLAN.
  void doSyncUpPresentTopoPort(Kel::String8 intfName, U32 nonce);

  // Disables every topology port. For a topology that goes while the agent runs.
  void doTopoStatusDeleted();

  // Writes the port's address and path cost.
  void doAssignEthIntfProperties(Kel::Ptr<PortConfig> const& portConfig);

  PortModeConfig const* portModeConfig() const;  // The parent's.

  struct KelTopologyStatus : Kel::Reactor<TopologyStatusSm, Bridging::Topology::TopoStatus const> {
    void onTopoPortStatus(Quarn::IntfId intf) override { owner().handlePortStatus(intf); }
    void onTopoPortStatus() override { owner().handlePortStatus(); }
    void onRebound() override { onTopoPortStatus(); }
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelTopologyStatus, topologyStatus);
  KEL_READONLY(Kel::Ptr<Bridging::Config const>, bridgingConfig);
  KEL_READONLY(Kel::Ptr<Config>, stpConfig);
  KEL_READONLY(Kel::Ptr<StpiConfig>, stpiConfig);
  KEL_READONLY(Kel::Ptr<MstiConfig>, mstiConfig);
  KEL_DERIVED(portModeConfig);
  KEL_READONLY(Kel::Ptr<Interface::EthIntfStatusDir const>, ethIntfStatusDir);
  KEL_CHILDREN(Kel::String8, LagIntfSm, lagChangeSm);
  KEL_READONLY(BrTopologyStatusSm*, brTopologyStatusSm);

 private:
  // The port's report, or null, as the topology's status holds it now.
  void followReport(Quarn::IntfId const& intf, Bridging::Topology::TopoPortStatus const* report);

  // As doSyncUpPresentTopoPort, with the interface's status already found.
  void syncUpPresentTopoPort(Kel::String8 const& intfName, U32 nonce,
                             Interface::EthIntfStatus const& status);
  void assignEthIntfProperties(PortConfig& portConfig, Interface::EthIntfStatus const* status);

  void link(StpiPortConfig& instancePort, Kel::Ptr<MstiPortConfig> const& topologyPort);

  // None for a port that takes no part in the topology, which is then disabled.
  std::optional<InstancePortSettings> admit(Quarn::IntfId const& intf,
                                            MstiPortConfig& topologyPort);

  // Why a port of that access VLAN takes no part in this per-VLAN topology; null if it does.
  char const* accessRefusal(Bridging::VlanIdOrNone accessVlan, Bridging::VlanId vlan) const;
  std::size_t portsExpected() const;
  void makeRoomForPorts();

  // The primary of a secondary VLAN, if that is configured and runs spanning tree.
  Bridging::VlanIdOrNone runningPrimaryOf(Bridging::VlanId vlan) const;

  void enableUnlessInPortMode(MstiPortConfig& topologyPort, U32 nonce);
  void disable(MstiPortConfig& topologyPort, char const* reason);

  bool const isPerVlan_;
  Bridging::VlanIdOrNone const instanceVlan_;
};

}  // namespace Stp::VellocAgent
