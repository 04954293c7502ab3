#pragma once

#include "platform/kel/Entity.h"

namespace Stp::Topology {

// The topology agent's own status.
class Status : public Kel::Entity {
 public:
  KEL_TYPE(Status, Kel::Entity);
  using Entity::Entity;

  // Counts the choices of a bridge address, also those that changed nothing.
  KEL_ATTRIBUTE(U32, bridgeAddrChangeCount, onBridgeAddrChangeCount);
};

}  // namespace Stp::Topology
