#pragma once

#include "platform/kel/Entity.h"

namespace Rusk {

// How the switch came up this time.
class RuskStatus : public Kel::Entity {
 public:
  KEL_TYPE(RuskStatus, Kel::Entity);
  using Entity::Entity;

  // The reason of a restart during which the hardware kept forwarding.
  static constexpr U32 hitlessReload = 1;

  KEL_ATTRIBUTE(bool, restarted, onRestarted);
  KEL_ATTRIBUTE(U32, reason, onReason);
};

}  // namespace Rusk
