#pragma once

#include "platform/agent-host/CAgent.h"
#include "platform/agent-host/Stage.h"

namespace AgentBase {

// Enlists an agent for the stages of one class and reports them complete, through the agent's
// stage configuration. Without one, the host never hears of either.
class StagesHelper : public Kel::PtrInterface {
 public:
  KEL_TYPE(StagesHelper, Kel::PtrInterface);
  KEL_BUILT_FROM(stageClass, stageStatus, progressDir, agentConfig, agent);

  // Clears what an earlier run of the agent left in the configuration.
  StagesHelper(Kel::String8 stageClass, Kel::Ptr<Stage::Status const> stageStatus,
               Kel::Ptr<Stage::ProgressDir const> progressDir,
               Kel::Ptr<Stage::AgentConfig> agentConfig, CAgent* agent);

  KEL_READONLY(Kel::String8, stageClass);
  KEL_READONLY(Kel::Ptr<Stage::Status const>, stageStatus);
  KEL_READONLY(Kel::Ptr<Stage::ProgressDir const>, progressDir);
  KEL_READONLY(Kel::Ptr<Stage::AgentConfig>, agentConfig);
  KEL_READONLY(CAgent*, agent);

  void waitForStage(Kel::String8 const& stage);
  void doStageComplete(Kel::String8 const& stage);
};

}  // namespace AgentBase
