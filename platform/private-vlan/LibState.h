#pragma once

#include "platform/bridging/VlanId.h"
#include "platform/kel/Entity.h"

namespace PrivateVlanLib {

// What is known of a secondary VLAN. The default, for any other VLAN, names no primary.
struct SecondaryVlan {
  static SecondaryVlan fromText(std::string_view text) {
    return {Bridging::VlanIdOrNone::fromText(text)};
  }
  bool operator==(SecondaryVlan const&) const = default;
  friend std::ostream& operator<<(std::ostream& out, SecondaryVlan const& secondary) {
    return out << secondary.primaryVlan;
  }

  Bridging::VlanIdOrNone primaryVlan;
};

// A primary VLAN with its secondaries.
class PrimaryVlan : public Kel::PtrInterface {
 public:
  KEL_TYPE(PrimaryVlan, Kel::PtrInterface);
  KEL_BUILT_FROM(vlanId);

  explicit PrimaryVlan(Bridging::VlanId vlanId) : vlanId_(vlanId) {}

  KEL_READONLY(Bridging::VlanId, vlanId);
  KEL_PLAIN_MAP(Bridging::VlanId, bool, secondaryVlan);
};

// The private VLANs, both ways. A secondary is listed only while its primary is configured.
class LibState : public Kel::Entity {
 public:
  KEL_TYPE(LibState, Kel::Entity);
  using Entity::Entity;

  KEL_MAP(Bridging::VlanId, SecondaryVlan, secondaryVlan, onSecondaryVlan);
  KEL_MAP(Bridging::VlanId, Kel::Ptr<PrimaryVlan>, primaryVlan, onPrimaryVlan);
};

}  // namespace PrivateVlanLib
