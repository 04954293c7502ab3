#pragma once

// The entities of the boot-stage framework.

#include "platform/kel/Entity.h"

namespace Stage {

// What one agent tells the framework.
class AgentConfig : public Kel::Entity {
 public:
  KEL_TYPE(AgentConfig, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(Kel::String8, stageClass, onStageClass);

  // The stages that the agent waits for, numbered from 0 in the order of enlisting.
  KEL_MAP(U32, Kel::String8, stage, onStage);
  KEL_MAP(Kel::String8, bool, complete, onComplete);
};

// The framework's own progress and status. Agents only pass them on to their stage helper.
class ProgressDir : public Kel::Entity {
 public:
  KEL_TYPE(ProgressDir, Kel::Entity);
  using Entity::Entity;
};

class Status : public Kel::Entity {
 public:
  KEL_TYPE(Status, Kel::Entity);
  using Entity::Entity;
};

}  // namespace Stage
