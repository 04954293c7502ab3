#pragma once

#include <iosfwd>

#include "platform/agent-host/CAgent.h"
#include "platform/agent-host/Stage.h"
#include "platform/kel/ActivityManager.h"

namespace Host {

// Takes an agent through the boot stages that it enlisted for, each on the pass after the one
// before it is complete, and prints the completions. Must not outlive the agent.
class StageDriver : public Kel::Component {
  KEL_OWNS_PARTS

 public:
  StageDriver(Kel::Ptr<Stage::AgentConfig const> const& config, AgentBase::CAgent& agent,
              std::ostream& out);

 private:
  struct KelConfig : Kel::Reactor<StageDriver, Stage::AgentConfig const> {
    void onStage(U32) override { owner().schedule(); }
    void onComplete(Kel::String8 stage) override { owner().handleComplete(stage); }
  };

  void schedule() { timer_.timeMinIs(Kel::now()); }
  void handleComplete(Kel::String8 const& stage);
  void handlePass();

  Kel::Input<KelConfig> config_;
  AgentBase::CAgent& agent_;
  std::ostream& out_;
  U32 stagesBegun_ = 0;
  Kel::Input<Kel::Timer<&StageDriver::handlePass>> timer_{this, Kel::activityManager()->clock()};
};

}  // namespace Host
