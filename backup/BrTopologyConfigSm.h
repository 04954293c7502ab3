#pragma once

#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

class TopologyConfigSm;

// Keeps one `TopologyConfigSm` for every backup topology of the topology configuration, and lets it
// shut down when its topology goes. Stopping this machine leaves every port state as it is. It is
// started once the port modes are known, so that it never blocks a port in port mode 1.
class BrTopologyConfigSm : public Kel::DeferredStateMachine {
 public:
  KEL_TYPE(BrTopologyConfigSm, Kel::DeferredStateMachine);
  KEL_BUILT_FROM(kelFwkActivity, brTopoConfig, stpConfig, stpStatus);

  BrTopologyConfigSm(Kel::Activity activity,
                     Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
                     Kel::Ptr<Config> const& stpConfig, Kel::Ptr<Status> const& stpStatus);

  void handleInitialized() override;
  void handleTopoConfig();
  void handleTopoConfig(Kel::String8 name);

  // A side of a pair may forward against the decision for a moment: when it leaves port mode 1, and
  // when the backup arrives before it is known as one. Then the ports that pairs join together with
  // it are decided again, each that is not in port mode 1.
  void doBreakLoops(Kel::String8 intfName);

  struct KelBrTopoConfig : Kel::Reactor<BrTopologyConfigSm, Bridging::Topology::Config> {
    void onTopoConfig(Kel::Name name) override { owner().handleTopoConfig(name); }
    void onTopoConfig() override { owner().handleTopoConfig(); }
    void onRebound() override { onTopoConfig(); }
  };

  struct KelStpConfig : Kel::Reactor<BrTopologyConfigSm, Config> {
    void onBackupToBackupIntfConfig(Kel::String8 backup) override { owner().doBreakLoops(backup); }
  };

  struct KelPortModeConfig : Kel::Reactor<BrTopologyConfigSm, PortModeConfig const> {
    void onPortMode(Kel::String8 intfName) override { owner().doBreakLoops(intfName); }
  };

  KEL_INPUT(KelBrTopoConfig, brTopoConfig);
  KEL_INPUT(KelStpConfig, stpConfig);
  KEL_READONLY(Kel::Ptr<Status>, stpStatus);
  KEL_INPUT(KelPortModeConfig, portModeConfig);
  KEL_CHILDREN(Kel::String8, TopologyConfigSm, topologyConfigSm);
};

}  // namespace Stp::VellocAgent
