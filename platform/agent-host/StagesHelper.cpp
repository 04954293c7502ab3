/*
 * Writes an agent's stage requests and completions into its stage configuration. Construction
 * empties both maps, so the numbering of stages starts afresh, and without a configuration every
 * call does nothing.
 */
#include "platform/agent-host/StagesHelper.h"

#include "platform/kel/Introspection.h"

namespace AgentBase {

KEL_DEFINE_TYPE(StagesHelper);

StagesHelper::StagesHelper(Kel::String8 stageClass, Kel::Ptr<Stage::Status const> stageStatus,
                           Kel::Ptr<Stage::ProgressDir const> progressDir,
                           Kel::Ptr<Stage::AgentConfig> agentConfig, CAgent* agent)
    : stageClass_(std::move(stageClass)),
      stageStatus_(std::move(stageStatus)),
      progressDir_(std::move(progressDir)),
      agentConfig_(std::move(agentConfig)),
      agent_(agent) {
  if (!agentConfig_) return;
  agentConfig_->stageDelAll();
  agentConfig_->completeDelAll();
  agentConfig_->stageClassIs(stageClass_);
}

void StagesHelper::waitForStage(Kel::String8 const& stage) {
  // The map's size serves as the next free number: the first stage gets 0, the second 1. Deleting
  // a single entry in between would break this.
  if (agentConfig_) agentConfig_->stageIs(static_cast<U32>(agentConfig_->stage().size()), stage);
}

void StagesHelper::doStageComplete(Kel::String8 const& stage) {
  if (agentConfig_) agentConfig_->completeIs(stage, true);
}

}  // namespace AgentBase
