#pragma once

#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/PortModeConfig.h"

namespace Stp::VellocAgent {

class TopologyStatusConfigSm;

// Gives every topology that is both reported and configured a machine for its port entries,
// whatever its name and its nonces. Only the reports are watched: a change of the configured
// topologies is noticed at the next report of that name.
class BrTopologyStatusConfigSm : public Kel::DeferredStateMachine {
 public:
  KEL_TYPE(BrTopologyStatusConfigSm, Kel::DeferredStateMachine);
  KEL_BUILT_FROM(kelFwkActivity, brTopoStatus, brTopoConfig);

  BrTopologyStatusConfigSm(Kel::Activity activity,
                           Kel::Ptr<Bridging::Topology::Status const> const& brTopoStatus,
                           Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig);

  void handleInitialized() override;
  void handleTopoStatus();
  void handleTopoStatus(Kel::String8 name);

  struct KelBrTopoStatus
      : Kel::Reactor<BrTopologyStatusConfigSm, Bridging::Topology::Status const> {
    void onTopoStatus(Kel::Name name) override { owner().handleTopoStatus(name); }
    void onTopoStatus() override { owner().handleTopoStatus(); }
    void onRebound() override { onTopoStatus(); }
  };

  KEL_INPUT(KelBrTopoStatus, brTopoStatus);
  KEL_READONLY(Kel::Ptr<Bridging::Topology::Config>, brTopoConfig);
  KEL_PLAIN(Kel::Ptr<PortModeConfig const>, portModeConfig);  // Empty until there is a port mode.
  KEL_CHILDREN(Kel::String8, TopologyStatusConfigSm, topologyStatusConfigSm);
};

}  // namespace Stp::VellocAgent
