#pragma once

// The agent tells the kinds of topology apart by their names, and reads a per-VLAN topology's VLAN
// out of its name.

#include "platform/bridging/VlanId.h"
#include "platform/kel/String.h"

namespace Stp {

extern Kel::String8 const cistInstanceName;
extern Kel::String8 const pvstInstanceNamePrefix;
extern Kel::String8 const noStpInstanceName;
extern Kel::String8 const backupInstanceNamePrefix;

inline bool isPvstInstanceName(Kel::String8 const& name) {
  return name.startsWith(pvstInstanceNamePrefix);
}

inline bool isBackupInstanceName(Kel::String8 const& name) {
  return name.startsWith(backupInstanceNamePrefix);
}

// The number after the prefix, which white space and a plus sign may precede and anything may
// follow. None unless the name has the prefix and the number is a VLAN.
Bridging::VlanIdOrNone findVlanId(Kel::String8 const& name, Kel::String8 const& prefix);

// These three raise the VLAN's range error for a name without a valid VLAN number.
inline Bridging::VlanId prefixedInstanceNameToVlanId(Kel::String8 const& name,
                                                     Kel::String8 const& prefix) {
  return findVlanId(name, prefix).vlanId();
}

inline Bridging::VlanId pvstInstanceNameToVlanId(Kel::String8 const& name) {
  return prefixedInstanceNameToVlanId(name, pvstInstanceNamePrefix);
}

inline Bridging::VlanId backupInstanceNameToVlanId(Kel::String8 const& name) {
  return prefixedInstanceNameToVlanId(name, backupInstanceNamePrefix);
}

Kel::String8 backupInstanceName(Bridging::VlanId vlanId);

}  // namespace Stp
