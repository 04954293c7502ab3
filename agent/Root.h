#pragma once

#include "agent/AgentCreator.h"
#include "platform/kel/Entity.h"

namespace Stp::VellocAgent {

// The top of the agent's object tree.
class Root : public Kel::Entity {
 public:
  KEL_TYPE(Root, Kel::Entity);
  using Entity::Entity;

  KEL_CHILD(AgentCreator, agent);
};

}  // namespace Stp::VellocAgent
