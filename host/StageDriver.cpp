/*
 * Begins the agent's stages one at a time on a timer pass; completions and config changes merely
 * schedule that pass.
 */
#include "host/StageDriver.h"

#include <ostream>

namespace Host {

StageDriver::StageDriver(Kel::Ptr<Stage::AgentConfig const> const& config, AgentBase::CAgent& agent,
                         std::ostream& out)
    : config_(this, config), agent_(agent), out_(out) {
  schedule();
}

void StageDriver::handleComplete(Kel::String8 const& stage) {
  if (!config_.notifier()->complete(stage)) return;
  out_ << "stage " << stage << " complete\n";
  schedule();
}

void StageDriver::handlePass() {
  Stage::AgentConfig const& config = *config_.notifier();
  // stagesBegun_ counts stages already begun: at 2, stage 1 must be complete before stage 2 may
  // begin.
  if (stagesBegun_ > 0 && !config.complete(config.stage(stagesBegun_ - 1))) return;
  if (!config.stage().contains(stagesBegun_)) return;
  agent_.doStage(config.stageClass(), config.stage(stagesBegun_++));
}

}  // namespace Host
