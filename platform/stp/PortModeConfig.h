#pragma once

#include "platform/kel/Entity.h"

namespace Stp {

// Interfaces that another feature has taken out of the spanning tree, by name.
class PortModeConfig : public Kel::Entity {
 public:
  KEL_TYPE(PortModeConfig, Kel::Entity);
  using Entity::Entity;

  // Every mode but `noMode` keeps the port from the protocol engine. Modes are written as numbers.
  using PortMode = U32;
  static constexpr PortMode noMode = 0;
  static constexpr PortMode alwaysForwarding = 1;

  KEL_MAP(Kel::String8, PortMode, portMode, onPortMode);
};

}  // namespace Stp
