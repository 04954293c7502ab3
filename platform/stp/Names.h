#pragma once

// The names of the topologies that run a spanning tree: "Cist", "Msti1" to "Msti4094", and "Vl"
// with a VLAN number.

#include "platform/bridging/Config.h"
#include "platform/stp/Types.h"

namespace Stp {

Kel::String8 instanceIdToMstiName(InstanceId instanceId);

// 0 for anything but an MST instance's name.
InstanceId mstiNameToInstanceId(Kel::String8 const& name);

Kel::String8 pvstInstanceName(Kel::Ptr<Bridging::VlanConfig const> const& vlanConfig);

bool isMstiInstanceName(Kel::String8 const& name, bool cistCounts);

// Both are true for the MST instances and for "Cist".
bool isAnyMstiInstanceName(Kel::String8 const& name);
bool isStpInstanceName(Kel::String8 const& name);

// The spanning-tree instance that a topology belongs to: "Common" for "Cist" and the MST instances.
// Any other topology is an instance of its own name.
Kel::String8 instanceNameToStpiName(Kel::String8 const& name);

}  // namespace Stp
