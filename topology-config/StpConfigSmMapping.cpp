#include <array>
#include <vector>

#include "Stp/VellocNaming.h"
#include "agent/common/LogMessages.h"
#include "agent/common/Trace.h"
#include "platform/stp/Names.h"
#include "topology-config/PrivateVlanData.h"
#include "topology-config/StpConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;
using Bridging::VlanIdOrNone;
using Bridging::Topology::PortState;

namespace {

// A VLAN's own topology is found by name, because the VLAN need not be mapped to it (one created
// for a private VLAN), and it may be that of a mode which was left while the machine was not ready.
std::array<Kel::Name, 2> ownTopoNames(StpConfigSm::VlanConfigPtr const& vlanConfig) {
  return {pvstInstanceName(vlanConfig), backupInstanceName(vlanConfig->vlanId())};
}

}  // namespace

void StpConfigSm::handleActiveVlan(VlanConfigPtr const& vlanConfig) {
  TRACE(8, "void Stp::VellocAgent::StpConfigSm::handleActiveVlan(const PtrConst&)",
        " vlanConfig:", vlanConfig);
  VlanId const vid = vlanConfig->vlanId();
  auto const primary = primaryOf(vid);
  if (primary && isMode(mstp_) && vidToMstiMap(vid) != vidToMstiMap(primary->vlanId())) {
    Kel::log(SPANTREE_TOPOLOGY_MISMATCH, vid, primary->vlanId());
    brTopoConfig()->vidToTopoMapDel(vid);
    return;
  }

  auto const topo = maybeCreateTopoConfig(vlanConfig);
  if (brTopoConfig()->vidToTopoMap(vid) != topo) brTopoConfig()->vidToTopoMapDel(vid);
  if (!topo) return;
  if (isPerVlanMode() && isOffSpanningTree(vlanConfig)) {
    for (auto const& name : ownTopoNames(vlanConfig)) {
      if (doDeleteTopoConfig(name)) maybeActivateUnmappedVlan();
    }
  }
  if (primary && isMode(rapidPvstp_)) evalSecondaryLink(vlanConfig, primary);
  brTopoConfig()->vidToTopoMapIs(vid, topo);
  // One that has meanwhile gone off spanning tree has got no topology of its own.
  if (noStpVlanConfig(vid) && topo->name() != noStpInstanceName) {
    Kel::log(SPANTREE_TOPOLOGY_ASSIGNED, vid);
  }
  noStpVlanConfigDel(vid);
}

void StpConfigSm::handleInactiveVlan(VlanConfigPtr const& vlanConfig) {
  TRACE(8, "void Stp::VellocAgent::StpConfigSm::handleInactiveVlan(const PtrConst&)",
        " vlanConfig:", vlanConfig);
  VlanId const vid = vlanConfig->vlanId();
  TRACE(2, "StpConfigSm::handleInactiveVlan version: ", forceProtocolVersion(), " vlan ", vid);

  auto const topo = maybeCreateTopoConfig(vlanConfig);
  if (isMode(rapidPvstp_)) {
    TRACE(2, "StpConfigSm::handleInactiveVlan topo: ", topo ? topo->name() : "null");
    doUnlinkSecondary(pvstInstanceName(vlanConfig));
  }
  // Even without a topology the VLAN gives up its mapping, and a topology of a mode left meanwhile.
  if (!topo) TRACE(2, "StpConfigSm::handleInactiveVlan null topoConfig");

  // A primary that an active secondary follows goes on waiting for room, which no later step of a
  // ring of primaries would ask for again.
  if (topo || !hasFollower(vlanConfig)) noStpVlanConfigDel(vid);
  if (brTopoConfig()->vidToTopoMap(vid)) {
    TRACE(2, "StpConfigSm::handleInactiveVlan unmapping vid ", vid);
    brTopoConfig()->vidToTopoMapDel(vid);
  }
  for (auto const& name : ownTopoNames(vlanConfig)) {
    if (!brTopoConfig()->topoConfig(name)) continue;
    if (isFollowedTree(vlanConfig, name)) {
      TRACE(2, "StpConfigSm::handleInactiveVlan keeping ", name, " for its secondaries");
      continue;
    }
    TRACE(2, "StpConfigSm::handleInactiveVlan deleting ", name);
    doDeleteTopoConfig(name);
    if (isPerVlanMode()) maybeActivateUnmappedVlan();
  }
}

// Gives room under the limit to one waiting VLAN: an active one, or an inactive primary that an
// active secondary follows. Those that turn out not to need it do not count.
void StpConfigSm::maybeActivateUnmappedVlan() {
  TRACE_ENTRY();
  std::size_t const topologies = brTopoConfig()->topoConfig().size();
  if (topologies >= brTopoStatus()->maximumTopologiesSupported()) return;

  for (auto const& [vid, vlanConfig] : noStpVlanConfig()) {
    if (isActive(vlanConfig)) {
      handleActiveVlan(vlanConfig);
    } else if (hasFollower(vlanConfig) && maybeCreateTopoConfig(vlanConfig) &&
               vlanConfig->adminState() != Bridging::VlanAdminState::suspended) {
      Kel::log(SPANTREE_TOPOLOGY_ASSIGNED, vid);
    }
    noStpVlanConfigDel(vid);
    if (brTopoConfig()->topoConfig().size() > topologies) return;
  }
}

// Room that a raised or lifted limit gives goes to the waiting VLANs as the backlog comes to them,
// in VLAN order; those that find none wait again. A lowered limit takes no topology away.
void StpConfigSm::handleMaximumTopologiesSupported() {
  TRACE_ENTRY();
  if (!initialized() || !readyToRun() || noStpVlanConfig().empty()) return;
  U32 const maximum = brTopoStatus()->maximumTopologiesSupported();
  if (maximum != 0 && brTopoConfig()->topoConfig().size() >= maximum) return;
  for (auto const& [vid, vlanConfig] : noStpVlanConfig()) doRemapLater(vid);
}

bool StpConfigSm::isOffSpanningTree(VlanConfigPtr const& vlanConfig) const {
  return vlanConfig->forceNoStp() || (!isMode(backup_) && isDisabled(vlanConfig->vlanId()));
}

// Empty in an unknown mode.
Kel::Name StpConfigSm::topoNameOf(VlanConfigPtr const& vlanConfig) const {
  if (isMode(none_)) return noStpInstanceName;
  if (!isSharedTreeMode() && !isPerVlanMode()) return {};
  if (isOffSpanningTree(vlanConfig)) return noStpInstanceName;

  VlanId const vid = vlanConfig->vlanId();
  if (isMode(rapidPvstp_)) return pvstInstanceName(vlanConfig);
  if (isMode(backup_)) return backupInstanceName(vid);
  if (isMode(mstp_) && vidToMstiMap().contains(vid)) return vidToMstiMap(vid);
  return cistInstanceName;
}

// The topology that the VLAN belongs on. None in an unknown mode, and for a VLAN that has to wait
// for room: the limit counts all topologies, but refuses only a VLAN's own.
StpConfigSm::TopoConfigPtr StpConfigSm::maybeCreateTopoConfig(VlanConfigPtr const& vlanConfig) {
  Kel::Name const name = topoNameOf(vlanConfig);
  if (name.empty()) return nullptr;
  if (auto topo = brTopoConfig()->topoConfig(name)) return topo;
  TRACE(2, "StpConfigSm::maybeCreateTopoConfig: topoName ", name);

  // Only the tree without spanning tree forwards before the engine has decided anything.
  bool const isOwn = isPerVlanMode() && name != noStpInstanceName;
  if (!isOwn) {
    PortState const state = name == noStpInstanceName ? PortState::forwarding : PortState::blocking;
    return ensureTopoConfig(name, state);
  }

  U32 const maximum = brTopoStatus()->maximumTopologiesSupported();
  if (maximum != 0 && brTopoConfig()->topoConfig().size() >= maximum) {
    doWaitForRoom(vlanConfig);
    return nullptr;
  }

  // An active primary that has waited gets its topology either for its own sake or for a
  // secondary's. Either way it must end up mapped.
  VlanId const vid = vlanConfig->vlanId();
  bool const isPrimary = privateVlanLibState()->primaryVlan(vid) != nullptr;
  if (noStpVlanConfig(vid) && isPrimary && isActive(vlanConfig)) doRemapLater(vid);
  auto topo = ensureTopoConfig(name, PortState::blocking);
  if (isPrimary && isMode(rapidPvstp_)) doLinkFollowers(vlanConfig);
  return topo;
}

void StpConfigSm::doWaitForRoom(VlanConfigPtr const& vlanConfig) {
  VlanId const vid = vlanConfig->vlanId();
  TRACE(2, "StpConfigSm::maybeCreateTopoConfig: ", forceProtocolVersion(), " vlan ", vid,
        "max topologies exceeded");
  noStpVlanConfigIs(vid, vlanConfig);
  if (vlanConfig != brConfig()->vlanConfig(vid)) return;
  if (vlanConfig->adminState() == Bridging::VlanAdminState::suspended) return;

  // "NoStp" always takes one of the topologies.
  Kel::log(SPANTREE_TOPOLOGY_LIMIT_EXCEEDED, vid, brTopoStatus()->maximumTopologiesSupported() - 1,
           noStpVlanConfig().size());
}

void StpConfigSm::handleSecondaryVlan(VlanId vid) {
  TRACE(8, "StpConfigSm::handleSecondaryVlan(", vid, ")");
  auto const primary = primaryOf(vid);
  VlanIdOrNone const primaryVid = primary ? primary->vlanId() : VlanIdOrNone();
  VlanIdOrNone const oldPrimary = currentPrimary(vid);
  if (primaryVid == oldPrimary) return;
  if (primaryVid) {
    currentPrimaryIs(vid, primaryVid);
  } else {
    currentPrimaryDel(vid);
  }
  if (isMode(rapidPvstp_)) {
    doMoveSecondaryLink(vid, primary);
    if (auto const former = oldPrimary ? brConfig()->vlanConfig(oldPrimary.vlanId()) : nullptr) {
      doReleaseUnfollowedTree(pvstInstanceName(former));
    }
  }
  doRemapLater(vid);
}

// None unless the VLAN is a private-VLAN secondary whose primary is configured.
StpConfigSm::VlanConfigPtr StpConfigSm::primaryOf(VlanId vid) const {
  VlanIdOrNone const primary = privateVlanLibState()->secondaryVlan(vid).primaryVlan;
  return primary ? brConfig()->vlanConfig(primary.vlanId()) : nullptr;
}

// A secondary follows its primary's tree while it is active with a topology of its own and neither
// VLAN is off spanning tree. A primary off spanning tree has no tree of its own to lead.
bool StpConfigSm::isFollower(VlanConfigPtr const& secondary, VlanConfigPtr const& primary) const {
  return secondary != primary && isActive(secondary) && !isOffSpanningTree(secondary) &&
         !isOffSpanningTree(primary) && brTopoConfig()->topoConfig(pvstInstanceName(secondary));
}

// Whether an active secondary follows this primary's tree, or would once it has one.
bool StpConfigSm::hasFollower(VlanConfigPtr const& primary) const {
  if (!isMode(rapidPvstp_) || primary != brConfig()->vlanConfig(primary->vlanId())) return false;
  auto const asPrimary = privateVlanLibState()->primaryVlan(primary->vlanId());
  if (!asPrimary) return false;
  for (auto const& [vid, isListed] : asPrimary->secondaryVlan()) {
    auto const secondary = brConfig()->vlanConfig(vid);
    if (secondary && primaryOf(vid) == primary && isFollower(secondary, primary)) return true;
  }
  return false;
}

// An inactive VLAN keeps its tree only for the secondaries that follow it.
bool StpConfigSm::isFollowedTree(VlanConfigPtr const& vlanConfig, Kel::Name const& name) const {
  return isMode(rapidPvstp_) && name == pvstInstanceName(vlanConfig) &&
         vlanConfig == brConfig()->vlanConfig(vlanConfig->vlanId()) &&
         !isOffSpanningTree(vlanConfig) && privateVlanData()->primaryTopologyMapping(name);
}

// However a primary's tree comes to be, every secondary that follows it is linked at once, in a
// walk over that primary's own secondaries; none of them is queued again for it.
void StpConfigSm::doLinkFollowers(VlanConfigPtr const& primary) {
  auto const asPrimary = privateVlanLibState()->primaryVlan(primary->vlanId());
  Kel::Name const primaryName = pvstInstanceName(primary);
  for (auto const& [vid, isListed] : asPrimary->secondaryVlan()) {
    auto const secondary = brConfig()->vlanConfig(vid);
    if (!secondary || primaryOf(vid) != primary || !isFollower(secondary, primary)) continue;
    Kel::Name const name = pvstInstanceName(secondary);
    TRACE(8, "maybeCreateTopoConfig adding secondary topology mapping: ", name, " ", primaryName);
    privateVlanData()->link(name, primaryName);
  }
}

// A secondary is linked while it follows its primary and the primary has a tree, which it gets for
// this even if it is not active.
void StpConfigSm::evalSecondaryLink(VlanConfigPtr const& secondary, VlanConfigPtr const& primary) {
  Kel::Name const name = pvstInstanceName(secondary);
  if (isFollower(secondary, primary) && maybeCreateTopoConfig(primary)) {
    Kel::Name const primaryName = pvstInstanceName(primary);
    TRACE(8, "handleActiveVlan adding secondary topology mapping: ", name, " ", primaryName);
    privateVlanData()->link(name, primaryName);
  } else {
    TRACE(8, "handleActiveVlan removing secondary topology mapping: ", name);
    doUnlinkSecondary(name);
  }
}

// The link follows a change of primary at once, ahead of the backlog. An inactive secondary gets no
// topology here, which the backlog would only delete again.
void StpConfigSm::doMoveSecondaryLink(VlanId vid, VlanConfigPtr const& primary) {
  auto const secondary = brConfig()->vlanConfig(vid);
  if (!secondary || (isActive(secondary) && !maybeCreateTopoConfig(secondary))) return;

  Kel::Name const name = pvstInstanceName(secondary);
  if (privateVlanData()->secondaryTopologyMapping().contains(name)) {
    TRACE(8, "handleSecondaryVlan removing secondary topology mapping: ", name);
    doUnlinkSecondary(name);
  }
  if (!primary || !isFollower(secondary, primary) || !maybeCreateTopoConfig(primary)) return;
  Kel::Name const primaryName = pvstInstanceName(primary);
  TRACE(8, "handleSecondaryVlan adding secondary topology mapping: ", name, " ", primaryName);
  privateVlanData()->link(name, primaryName);
}

// The tree that the secondary followed may have lost its last follower.
void StpConfigSm::doUnlinkSecondary(Kel::Name const& name) {
  Kel::String8 const primaryName = privateVlanData()->secondaryTopologyMapping(name);
  privateVlanData()->unlink(name);
  if (!primaryName.empty()) doReleaseUnfollowedTree(primaryName);
}

// A tree that no secondary follows is kept only by its own VLAN, while that is active and runs
// spanning tree; otherwise its room goes to a waiting VLAN.
void StpConfigSm::doReleaseUnfollowedTree(Kel::Name const& name) {
  if (!isMode(rapidPvstp_) || privateVlanData()->primaryTopologyMapping(name)) return;
  auto const topo = brTopoConfig()->topoConfig(name);
  VlanIdOrNone const vid = findVlanId(name, pvstInstanceNamePrefix);
  if (!topo || !vid) return;
  auto const vlanConfig = brConfig()->vlanConfig(vid.vlanId());
  if (!vlanConfig || pvstInstanceName(vlanConfig) != name) return;
  if (isActive(vlanConfig) && !isOffSpanningTree(vlanConfig)) return;
  TRACE(2, "StpConfigSm deleting ", name, ", which no secondary follows");
  if (brTopoConfig()->vidToTopoMap(vid.vlanId()) == topo) {
    brTopoConfig()->vidToTopoMapDel(vid.vlanId());
  }
  doDeleteTopoConfig(name);
  maybeActivateUnmappedVlan();
}

// No secondary stays linked to a tree that has gone, and the tree that it followed itself may have
// lost its last follower.
bool StpConfigSm::doDeleteTopoConfig(Kel::Name const& name) {
  if (!brTopoConfig()->topoConfig(name)) return false;
  Kel::String8 const primaryName = doForgetLinks(name);
  brTopoConfig()->topoConfigDel(name);
  if (!primaryName.empty()) doReleaseUnfollowedTree(primaryName);
  return true;
}

// Unlinks the secondaries that follow the tree, and the tree from the one that it follows, which is
// returned.
Kel::String8 StpConfigSm::doForgetLinks(Kel::Name const& name) {
  if (auto const mapping = privateVlanData()->primaryTopologyMapping(name)) {
    std::vector<Kel::String8> followers;
    for (auto const& [secondary, isLinked] : mapping->secondaryTopology()) {
      followers.push_back(secondary);
    }
    for (auto const& secondary : followers) privateVlanData()->unlink(secondary);
  }
  Kel::String8 primaryName = privateVlanData()->secondaryTopologyMapping(name);
  privateVlanData()->unlink(name);
  return primaryName;
}

}  // namespace Stp::VellocAgent
