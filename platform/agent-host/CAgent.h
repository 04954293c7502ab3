#pragma once

#include "platform/database/EntityManager.h"

namespace AgentBase {

// Base of an agent. Its host creates it by type name, gives it an entity manager, calls `doInit`,
// has the entity manager complete the mounts, and then delivers the stages that it enlisted for.
class CAgent : public Kel::Entity, public Ovra::Mounter {
 public:
  KEL_TYPE(CAgent, Kel::Entity);

  KEL_PLAIN(Kel::Ptr<Ovra::EntityManager>, entityManager);

  // Declares the agent's mounts.
  virtual void doInit() = 0;

  // A boot stage has begun.
  virtual void doStage(Kel::String8 stageClass, Kel::String8 stage) = 0;

 protected:
  explicit CAgent(Kel::Name name) : Entity(std::move(name)) {}
};

}  // namespace AgentBase
