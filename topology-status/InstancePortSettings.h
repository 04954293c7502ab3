#pragma once

#include "platform/bridging/Config.h"
#include "platform/stp/Config.h"

namespace Stp::VellocAgent {

// How a port that takes part in a spanning-tree instance sends and receives its BPDUs.
struct InstancePortSettings {
  using Switchport = Bridging::SwitchportModeAndNativeVlan;

  // Any switchport mode but access counts as trunk.
  static bool isAccess(Switchport switchport) {
    return switchport.switchportMode == Bridging::SwitchportMode::access;
  }

  static InstancePortSettings inCommonInstance(Switchport switchport) {
    bool const access = isAccess(switchport);
    return {.useIeeeBpdus = true,
            .usePvstBpdus = false,
            .vlanId = switchport.nativeVlan,
            .untagged = access,
            .portMode = access ? StpPortMode::access : StpPortMode::trunk};
  }

  // A trunk meets bridges that run a single tree in the instance of VLAN 1.
  static InstancePortSettings inVlanInstance(Switchport switchport, Bridging::VlanId vlan) {
    bool const access = isAccess(switchport);
    return {.useIeeeBpdus = access || vlan.value() == 1,
            .usePvstBpdus = !access,
            .vlanId = vlan,
            .untagged = access || switchport.nativeVlan == vlan,
            .portMode = access ? StpPortMode::access : StpPortMode::trunk};
  }

  // The VLAN is left out: in a per-VLAN instance it can only go from none to the instance's.
  bool differFrom(StpiPortConfig const& port) const {
    return port.portMode() != portMode || port.useIeeeBpdus() != useIeeeBpdus ||
           port.usePvstBpdus() != usePvstBpdus || port.untagged() != untagged;
  }

  void writeTo(StpiPortConfig& port) const {
    port.useIeeeBpdusIs(useIeeeBpdus);
    port.usePvstBpdusIs(usePvstBpdus);
    port.vlanIdIs(vlanId);
    port.untaggedIs(untagged);
    port.portModeIs(portMode);
  }

  bool useIeeeBpdus;
  bool usePvstBpdus;
  Bridging::VlanIdOrNone vlanId;
  bool untagged;
  StpPortMode portMode;
};

}  // namespace Stp::VellocAgent
