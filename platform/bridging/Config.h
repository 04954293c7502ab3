/*
 * Models the bridging settings as entities with change notifications. A Config holds the bridge's
 * MAC address and two collections, VLANs keyed by VLAN ID and switch interfaces keyed by interface
 * ID. Membership is recorded on the VLAN's side, while the mode and native VLAN are recorded on
 * the interface's.
 */
#pragma once

// The bridging configuration: VLANs and switch interfaces.

#include "platform/bridging/VlanId.h"
#include "platform/net/EthAddr.h"
#include "platform/net/IntfEntity.h"

namespace Bridging {

enum class VlanAdminState : U32 { active = 0, suspended = 1 };
KEL_ENUM_NAMES(VlanAdminState, active, suspended);

// The values have a gap, since routed is 5, so they can't serve as indexes into a table of three.
enum class SwitchportMode : U32 { access = 0, trunk = 1, routed = 5 };
KEL_ENUM_NAMES(SwitchportMode, access, trunk, routed);

// Mode and VLAN form one value, so an interface changes both in a single attribute update. Two
// values are equal only if both fields are.
struct SwitchportModeAndNativeVlan {
  static SwitchportModeAndNativeVlan fromText(std::string_view text);
  bool operator==(SwitchportModeAndNativeVlan const&) const = default;

  SwitchportMode switchportMode = SwitchportMode::access;
  VlanIdOrNone nativeVlan = VlanId(1);  // Of an access port, its access VLAN.
};

std::ostream& operator<<(std::ostream& out, SwitchportModeAndNativeVlan const& value);

class SwitchIntfConfig : public Quarn::IntfEntity {
 public:
  KEL_TYPE(SwitchIntfConfig, Quarn::IntfEntity);
  using IntfEntity::IntfEntity;

  KEL_ATTRIBUTE(SwitchportModeAndNativeVlan, switchportModeAndNativeVlan,
                onSwitchportModeAndNativeVlan);
};

class VlanConfig : public Kel::Entity {
 public:
  KEL_TYPE(VlanConfig, Kel::Entity);
  KEL_BUILT_FROM(vlanId, forceNoStp);

  // The entity's name is derived from the VLAN ID, and both arguments are stored in read-only
  // fields.
  explicit VlanConfig(VlanId vlanId, bool forceNoStp = false)
      : Entity(Kel::valueToString(vlanId)), vlanId_(vlanId), forceNoStp_(forceNoStp) {}

  // Gives the typed ID, which matches the key type of Config's VLAN collection, rather than the
  // entity's text name.
  VlanId fwkKey() const { return vlanId(); }

  KEL_READONLY(VlanId, vlanId);
  KEL_READONLY(bool, forceNoStp);  // The VLAN never runs a spanning tree.
  KEL_ATTRIBUTE(VlanAdminState, adminState, onAdminState);
  KEL_ATTRIBUTE(VlanIdOrNone, primaryVlan, onPrimaryVlan);  // Set on a private-VLAN secondary.
  KEL_MAP(Quarn::IntfId, bool, intf, onIntf);               // The member interfaces are the keys.
};

class Config : public Kel::Entity {
 public:
  KEL_TYPE(Config, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(Quarn::EthAddr, bridgeMacAddr, onBridgeMacAddr);
  KEL_ENTITIES(VlanId, VlanConfig, vlanConfig, onVlanConfig);
  KEL_ENTITIES(Quarn::IntfId, SwitchIntfConfig, switchIntfConfig, onSwitchIntfConfig);
};

}  // namespace Bridging
