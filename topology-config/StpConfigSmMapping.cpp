#include <array>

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
      if (brTopoConfig()->topoConfigDel(name)) maybeActivateUnmappedVlan();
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
    privateVlanData()->unlink(pvstInstanceName(vlanConfig));
  }
  // Even without a topology the VLAN gives up its mapping, and a topology of a mode left meanwhile.
  if (!topo) TRACE(2, "StpConfigSm::handleInactiveVlan null topoConfig");

  noStpVlanConfigDel(vid);
  if (brTopoConfig()->vidToTopoMap(vid)) {
    TRACE(2, "StpConfigSm::handleInactiveVlan unmapping vid ", vid);
    brTopoConfig()->vidToTopoMapDel(vid);
  }
  for (auto const& name : ownTopoNames(vlanConfig)) {
    if (!brTopoConfig()->topoConfig(name)) continue;
    TRACE(2, "StpConfigSm::handleInactiveVlan deleting ", name);
    brTopoConfig()->topoConfigDel(name);
    if (isPerVlanMode()) maybeActivateUnmappedVlan();
  }
}

// Gives room under the limit to one waiting VLAN. Those that turn out not to need it do not count.
void StpConfigSm::maybeActivateUnmappedVlan() {
  TRACE_ENTRY();
  std::size_t const topologies = brTopoConfig()->topoConfig().size();
  if (topologies >= brTopoStatus()->maximumTopologiesSupported()) return;

  for (auto const& [vid, vlanConfig] : noStpVlanConfig()) {
    if (isActive(vlanConfig)) handleActiveVlan(vlanConfig);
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

  // A primary that has waited gets its topology either for its own sake or for a secondary's.
  // Either way it must end up mapped, and with all its secondaries linked.
  VlanId const vid = vlanConfig->vlanId();
  if (noStpVlanConfig(vid) && privateVlanLibState()->primaryVlan(vid)) doRemapLater(vid);
  return ensureTopoConfig(name, PortState::blocking);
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
    if (oldPrimary) doReleaseFormerPrimary(oldPrimary.vlanId());
    doMoveSecondaryLink(vid, primary);
  }
  doRemapLater(vid);
}

// An inactive primary has a topology only for its secondaries' sake. The last one to go takes it
// along, and its room goes to a waiting VLAN.
void StpConfigSm::doReleaseFormerPrimary(VlanId vid) {
  auto const vlanConfig = brConfig()->vlanConfig(vid);
  if (!vlanConfig || isActive(vlanConfig) || privateVlanLibState()->primaryVlan(vid)) return;
  auto const topo = brTopoConfig()->topoConfig(pvstInstanceName(vlanConfig));
  if (!topo) return;
  TRACE(2, "StpConfigSm::handleSecondaryVlan deleting ", topo->name(), " of a former primary");
  if (brTopoConfig()->vidToTopoMap(vid) == topo) brTopoConfig()->vidToTopoMapDel(vid);
  brTopoConfig()->topoConfigDel(topo->name());
  maybeActivateUnmappedVlan();
}

// None unless the VLAN is a private-VLAN secondary whose primary is configured.
StpConfigSm::VlanConfigPtr StpConfigSm::primaryOf(VlanId vid) const {
  VlanIdOrNone const primary = privateVlanLibState()->secondaryVlan(vid).primaryVlan;
  return primary ? brConfig()->vlanConfig(primary.vlanId()) : nullptr;
}

// A secondary is linked while both VLANs have a topology and spanning tree is disabled on neither.
// The primary gets its topology for this even if it is not active. A primary off spanning tree has
// no tree of its own to lead, and is treated like a disabled one.
void StpConfigSm::evalSecondaryLink(VlanConfigPtr const& secondary, VlanConfigPtr const& primary) {
  Kel::Name const name = pvstInstanceName(secondary);
  if (maybeCreateTopoConfig(primary) && !isDisabled(secondary->vlanId()) &&
      !isOffSpanningTree(primary)) {
    Kel::Name const primaryName = pvstInstanceName(primary);
    TRACE(8, "handleActiveVlan adding secondary topology mapping: ", name, " ", primaryName);
    privateVlanData()->link(name, primaryName);
  } else {
    TRACE(8, "handleActiveVlan removing secondary topology mapping: ", name);
    privateVlanData()->unlink(name);
  }
}

// The link follows a change of primary at once, ahead of the backlog.
void StpConfigSm::doMoveSecondaryLink(VlanId vid, VlanConfigPtr const& primary) {
  auto const secondary = brConfig()->vlanConfig(vid);
  if (!secondary || !maybeCreateTopoConfig(secondary)) return;

  Kel::Name const name = pvstInstanceName(secondary);
  if (privateVlanData()->secondaryTopologyMapping().contains(name)) {
    TRACE(8, "handleSecondaryVlan removing secondary topology mapping: ", name);
    privateVlanData()->unlink(name);
  }
  if (!primary || isDisabled(vid) || isOffSpanningTree(primary)) return;
  if (!maybeCreateTopoConfig(primary)) return;
  Kel::Name const primaryName = pvstInstanceName(primary);
  TRACE(8, "handleSecondaryVlan adding secondary topology mapping: ", name, " ", primaryName);
  privateVlanData()->link(name, primaryName);
}

}  // namespace Stp::VellocAgent
