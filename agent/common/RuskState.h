#pragma once

#include "platform/agent-host/StagesHelper.h"
#include "platform/kel/Entity.h"

namespace Stp::VellocAgent {

// The boot stages of a hitless start.
inline constexpr char const* bootStageClass = "bootStageClass";
inline constexpr char const* topoConfigCreateStage = "BridgingTopoConfigCreate";
inline constexpr char const* topoConfigUpdateStage = "BridgingTopoConfigUpdate";

// The flags through which the machines tell each other how far a hitless start has come. It exists
// in every start.
class RuskState : public Kel::Entity {
 public:
  KEL_TYPE(RuskState, Kel::Entity);
  using Entity::Entity;

  // The topologies of the current mode have been written. Never cleared.
  KEL_ATTRIBUTE(bool, topoConfigCreated, onTopoConfigCreated);

  // The VLAN backlog has been found empty during the update stage. Never cleared.
  KEL_ATTRIBUTE(bool, topoConfigUpdated, onTopoConfigUpdated);

  // The stage has begun and is not complete.
  KEL_ATTRIBUTE(bool, ruskInTopoConfigUpdate, onRuskInTopoConfigUpdate);
  KEL_ATTRIBUTE(bool, ruskInTopoConfigCreate, onRuskInTopoConfigCreate);

  // Set in a hitless start only.
  KEL_ATTRIBUTE(Kel::Ptr<AgentBase::StagesHelper>, bootStagesHelper, onBootStagesHelper);
};

}  // namespace Stp::VellocAgent
