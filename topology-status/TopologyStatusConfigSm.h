#pragma once

#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/PortModeConfig.h"

namespace Stp::VellocAgent {

class BrTopologyStatusConfigSm;

// Keeps one topology's port entries equal to its reported ports. Nothing else creates or deletes a
// port entry, and this changes none that exists. The entries outlive the machine.
class TopologyStatusConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(TopologyStatusConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, topologyStatus, topologyConfig);

  TopologyStatusConfigSm(Kel::Activity activity, Kel::String8 name,
                         Kel::Ptr<Bridging::Topology::TopoStatus const> topologyStatus,
                         Kel::Ptr<Bridging::Topology::TopoConfig> topologyConfig,
                         BrTopologyStatusConfigSm* brTopoStatusConfigSm);

  void handleInitialized();
  void handlePortStatus();
  void handlePortStatus(Quarn::IntfId intf);

  PortModeConfig const* portModeConfig() const;  // The parent's.

  struct KelTopologyStatus
      : Kel::Reactor<TopologyStatusConfigSm, Bridging::Topology::TopoStatus const> {
    void onTopoPortStatus(Quarn::IntfId intf) override { owner().handlePortStatus(intf); }
    void onTopoPortStatus() override { owner().handlePortStatus(); }
    void onRebound() override { onTopoPortStatus(); }
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelTopologyStatus, topologyStatus);
  KEL_READONLY(Kel::Ptr<Bridging::Topology::TopoConfig>, topologyConfig);
  KEL_DERIVED(portModeConfig);
  KEL_READONLY(BrTopologyStatusConfigSm*, brTopoStatusConfigSm);

 private:
  // The port's report, or null, as the topology's status holds it now.
  void followReport(Quarn::IntfId const& intf, Bridging::Topology::TopoPortStatus const* report);

  Bridging::Topology::PortState initialState(Quarn::IntfId const& intf) const;
};

}  // namespace Stp::VellocAgent
