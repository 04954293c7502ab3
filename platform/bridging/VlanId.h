/*
 * Wraps VLAN numbers in range-checked types, one for real VLANs and one that also admits 0; going
 * from the first to the second always fits, while the way back is checked.
 */
#pragma once

#include "platform/kel/Ranged.h"

namespace Bridging {

class VlanId : public Kel::Ranged<VlanId, 1, 4094> {
 public:
  static constexpr std::string_view rangeError = "VlanId::value < 1 or > 4094 not allowed";
  using Ranged::Ranged;
};

// A VLAN, or 0 for none.
class VlanIdOrNone : public Kel::Ranged<VlanIdOrNone, 0, 4094> {
 public:
  static constexpr std::string_view rangeError = "VlanIdOrNone::value > 4094 not allowed";
  using Ranged::Ranged;
  // Has to be asked for, because the constructor below suppresses the implicit one.
  VlanIdOrNone() = default;
  VlanIdOrNone(VlanId vlanId) : Ranged(vlanId.value()) {}

  explicit operator bool() const { return value() != 0; }

  // Raises the range error for none.
  VlanId vlanId() const { return VlanId(value()); }

  friend bool operator==(VlanIdOrNone const&, VlanIdOrNone const&) = default;
};

}  // namespace Bridging
