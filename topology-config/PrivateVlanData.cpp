/*
 * Keeps the two directions of the private-VLAN links in step: each change goes through the
 * primary's set of secondaries as well as the secondary's own entry.
 */
#include "topology-config/PrivateVlanData.h"

#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(TopologyMapping);
KEL_DEFINE_TYPE(PrivateVlanData);

void PrivateVlanData::link(Kel::String8 const& secondary, Kel::String8 const& primary) {
  // Linking again to the same primary skips this, as it could delete and remake that primary's
  // mapping.
  if (secondaryTopologyMapping(secondary) != primary) leavePrimary(secondary);
  primaryTopologyMappingIs(primary)->secondaryTopologyIs(secondary, true);
  secondaryTopologyMappingIs(secondary, primary);
  awaitedLinkDel(secondary);
}

void PrivateVlanData::unlink(Kel::String8 const& secondary) {
  // Must come first: leavePrimary() finds the primary through the entry that the next line
  // deletes.
  leavePrimary(secondary);
  secondaryTopologyMappingDel(secondary);
}

void PrivateVlanData::unlinkAll() {
  primaryTopologyMappingDelAll();
  secondaryTopologyMappingDelAll();
}

void PrivateVlanData::leavePrimary(Kel::String8 const& secondary) {
  auto const mapping = primaryTopologyMapping(secondaryTopologyMapping(secondary));
  // The secondary has no link, so there is nothing to leave.
  if (!mapping) return;
  mapping->secondaryTopologyDel(secondary);
  if (mapping->secondaryTopology().empty()) primaryTopologyMappingDel(mapping->primaryTopology());
}

}  // namespace Stp::VellocAgent
