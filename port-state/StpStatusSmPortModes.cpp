// Writing port entries besides their port machines: at the start those that no machine follows,
// and every one again when the port modes change.

#include "agent/common/Trace.h"
#include "port-state/MstiPortStatusSm.h"
#include "port-state/MstiStatusSm.h"
#include "port-state/PortStateRule.h"
#include "port-state/StpStatusSm.h"

namespace Stp::VellocAgent {

// No interface is named here, so the whole topology configuration is gone over. A call before
// initialization does nothing.
void StpStatusSm::handlePortModeConfig() {
  if (!initialized()) return;
  TRACE(8, "StpStatusSm::handlePortModeConfig()");
  for (auto const& [topology, config] : brTopoConfig()->topoConfig()) {
    for (auto const& [intfId, port] : config->topoPortConfig()) doSyncPort(topology, port);
  }
}

void StpStatusSm::handlePortModeConfig(Kel::String8 intfName) {
  if (!initialized()) return;
  TRACE(8, "StpStatusSm::handlePortModeConfig(", intfName, ")");
  Quarn::IntfId const intfId(intfName);
  for (auto const& [topology, config] : brTopoConfig()->topoConfig()) {
    // One interface can have an entry in several topologies, so the loop goes on after a match.
    // Topologies without an entry for it are skipped.
    if (auto const port = config->topoPortConfig(intfId)) doSyncPort(topology, port);
  }
}

void StpStatusSm::doSyncUnfollowedPorts() {
  TRACE(8, "StpStatusSm::doSyncUnfollowedPorts()");
  for (auto const& [topology, config] : brTopoConfig()->topoConfig()) {
    doSyncUnfollowedPorts(*config);
  }
}

// The topology's machines are looked up once, and again only after a write, which may have
// replaced them.
void StpStatusSm::doSyncUnfollowedPorts(Bridging::Topology::TopoConfig const& topology) {
  Kel::String8 const& name = topology.name();
  Kel::Ptr<MstiStatusSm const> ordinary = mstiStatusSm(name);
  Kel::Ptr<MstiStatusSm const> secondary = secondaryMstiStatusSm(name);
  for (auto const& [intfId, port] : topology.topoPortConfig()) {
    // Stays null for a port that is nobody's or undecided. isFollowed then says no, and doSyncPort
    // sorts the two cases out: it leaves an undecided port alone and syncs the other with a null
    // status.
    MstiStatusSm const* owner = nullptr;
    switch (portOwner(name, intfId)) {
      case PortOwner::ordinary:
        owner = ordinary.get();
        break;
      case PortOwner::secondary:
        owner = secondary.get();
        break;
      case PortOwner::nobody:
      case PortOwner::undecided:
        break;
    }
    if (isFollowed(owner, *port)) continue;
    doSyncPort(name, port);
    // owner is a raw pointer into one of these two, so it is chosen afresh in each round and not
    // used after this point.
    ordinary = mstiStatusSm(name);
    secondary = secondaryMstiStatusSm(name);
  }
}

bool StpStatusSm::isFollowed(MstiStatusSm const* owner,
                             Bridging::Topology::TopoPortConfig const& port) {
  auto const* const portSm = owner ? owner->mstiPortStatusSm().find(port.name()) : nullptr;
  // Compares addresses, not names: a machine that still watches a replaced entry of the same name
  // does not count as following this one.
  return portSm && (*portSm)->topoPortConfig() == &port;
}

void StpStatusSm::doSyncPort(Kel::String8 const& topology,
                             Kel::Ptr<Bridging::Topology::TopoPortConfig> const& port) {
  // While the topology's link is awaited, the entry keeps the state it has. handleAwaitedLink
  // comes back to it through doSyncUnfollowedPorts once the wait is over.
  if (portOwner(topology, port->intfId()) == PortOwner::undecided) return;
  doSyncPortState(*port, ownersStatus(topology, port->intfId()).get(), portModeConfig());
}

std::optional<Bridging::Topology::PortState> StpStatusSm::engineDecision(
    Kel::String8 const& topology, Bridging::Topology::TopoPortConfig const& port) const {
  // The namespace is spelled out because the member of the same name hides the free function. An
  // undecided owner is not turned away here, as it is in doSyncPort, but goes on with a null
  // status.
  return VellocAgent::engineDecision(port, ownersStatus(topology, port.intfId()).get(),
                                     portModeConfig());
}

// The engine's word on a port is in the status that the port's owner watches.
Kel::Ptr<MstiPortStatus const> StpStatusSm::ownersStatus(Kel::String8 const& topology,
                                                         Quarn::IntfId const& intfId) const {
  // If Vl20 is a secondary of Vl10, an access port of Vl20 gets its status from Vl10, while a
  // trunk gets it from Vl20 itself.
  switch (portOwner(topology, intfId)) {
    case PortOwner::ordinary:
      return findMstiPortStatus(this, topology, intfId.stringValue());
    case PortOwner::secondary:
      return findMstiPortStatus(this, primaryOf(topology), intfId.stringValue());
    case PortOwner::nobody:
    case PortOwner::undecided:
      break;
  }
  return nullptr;
}

Kel::Ptr<MstiPortStatus const> findMstiPortStatus(StpStatusSm const* sm, Kel::String8 topologyName,
                                                  Kel::String8 intfName) {
  TRACE_ENTRY();
  auto const status = sm->mstiStatus(topologyName);
  return status ? status->mstiPortStatus(intfName) : nullptr;
}

}  // namespace Stp::VellocAgent
