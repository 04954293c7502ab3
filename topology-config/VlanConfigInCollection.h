#pragma once

#include "platform/bridging/VlanId.h"
#include "platform/kel/Entity.h"

namespace Stp::VellocAgent {

// The backlog: the VLANs that wait to be processed. Only `VlanConfigCodef` erases them.
class VlanConfigInCollection : public Kel::Entity {
 public:
  KEL_TYPE(VlanConfigInCollection, Kel::Entity);
  using Entity::Entity;

  KEL_ORDERED_MAP(Bridging::VlanId, bool, vlanConfigIn, onVlanConfigIn);
};

}  // namespace Stp::VellocAgent
