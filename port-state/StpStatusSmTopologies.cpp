// Which machines a topology has, and which of them owns a port.

#include "agent/common/Trace.h"
#include "port-state/MstiStatusSm.h"
#include "port-state/StpStatusSm.h"

namespace Stp::VellocAgent {

void StpStatusSm::handleMstiStatusSm() {
  TRACE_ENTRY();
  if (!initialized()) return;
  for (auto const& [topology, config] : brTopoConfig()->topoConfig()) handleMstiStatusSm(topology);
}

// Nothing keeps a primary from being another VLAN's secondary, so a topology can be both.
void StpStatusSm::handleMstiStatusSm(Kel::String8 topology) {
  TRACE_ENTRY();
  if (!initialized()) return;
  TRACE(8, "StpStatusSm::handleMstiStatusSm(", topology, ")");
  Kel::String8 const primary = primaryOf(topology);
  syncMstiStatusSm(topology, primary);
  if (!primary.empty()) syncMstiStatusSm(primary, primaryOf(primary));

  auto const mapping = privateVlanData()->primaryTopologyMapping(topology);
  if (!mapping) return;
  for (auto const& entry : mapping->secondaryTopology()) syncMstiStatusSm(entry.key, topology);
}

void StpStatusSm::syncMstiStatusSm(Kel::String8 topology, Kel::String8 primary) {
  TRACE(8, "StpStatusSm::syncMstiStatusSm(", topology, ", ", primary, ")");
  doSyncSecondarySm(topology, primary);
  doSyncOrdinarySm(topology);
}

// A machine that is replaced hands back only the ports that its successor does not take over, so
// that those go straight from one state to the next, and keep theirs where the engine's is unknown.
void StpStatusSm::doSyncSecondarySm(Kel::String8 const& topology, Kel::String8 const& primary) {
  auto const config = brTopoConfig()->topoConfig(topology);
  auto const status = primary.empty() ? nullptr : mstiStatus(primary);
  bool const isWanted = config && status;
  Kel::Ptr<MstiStatusSm> retired;
  if (auto const old = secondaryMstiStatusSm(topology)) {
    if (status == old->mstiStatus() && config == old->topoConfig()) return;
    TRACE(2, "StpStatusSm::syncMstiStatusSm: tearing down secondary sm for ", topology,
          " with primary MstiStatus ", isWanted ? old->mstiStatus()->name() : primary);
    retired = secondaryMstiStatusSmDel(topology);
  }
  Kel::Ptr<MstiStatusSm> successor;
  if (isWanted) {
    TRACE(2, "StpStatusSm::syncMstiStatusSm: creating sm for ", topology,
          " with primary MstiStatus ", primary);
    successor = secondaryMstiStatusSmIs(topology, status, config, switchIntfData(), false);
  }
  if (retired) retired->doHandOverTo(successor.get());
}

void StpStatusSm::doSyncOrdinarySm(Kel::String8 const& topology) {
  auto const config = brTopoConfig()->topoConfig(topology);
  auto const status = mstiStatus(topology);
  bool const isWanted = config && status;
  auto const retired = mstiStatusSmDel(topology);
  if (!isWanted && !retired) return;
  TRACE(2, "StpStatusSm::syncMstiStatusSm: ", isWanted ? "creating" : "tearing down", " sm for ",
        topology, " with MstiStatus ", topology);
  auto const successor =
      isWanted ? mstiStatusSmIs(topology, status, config, nullptr, true) : Kel::Ptr<MstiStatusSm>();
  if (retired) retired->doHandOverTo(successor.get());
}

void StpStatusSm::handleSwitchportMode(Quarn::IntfId const& intfId) {
  for (auto const& [secondary, primary] : privateVlanData()->secondaryTopologyMapping()) {
    if (auto const ordinarySm = mstiStatusSm(secondary)) ordinarySm->handleSwitchportMode(intfId);
  }
}

void StpStatusSm::handleAwaitedLink(Kel::String8 topology) {
  TRACE(8, "StpStatusSm::handleAwaitedLink(", topology, ")");
  if (!initialized() || privateVlanData()->awaitedLink(topology)) return;
  // A link has re-synced the topology already; a refusal gives its ports to its own tree.
  if (primaryOf(topology).empty()) handleMstiStatusSm(topology);
  if (auto const config = brTopoConfig()->topoConfig(topology)) doSyncUnfollowedPorts(*config);
}

PortOwner StpStatusSm::portOwner(Kel::String8 const& topology, Quarn::IntfId const& intfId) const {
  bool const isSecondary = !primaryOf(topology).empty();
  bool const isAwaited = !isSecondary && privateVlanData()->awaitedLink(topology);
  if (!isSecondary && !isAwaited) return PortOwner::ordinary;
  auto const config = brConfig()->switchIntfConfig(intfId);
  if (config &&
      config->switchportModeAndNativeVlan().switchportMode == Bridging::SwitchportMode::trunk) {
    return PortOwner::ordinary;
  }
  if (isAwaited) return PortOwner::undecided;
  return config ? PortOwner::secondary : PortOwner::nobody;
}

Kel::String8 StpStatusSm::primaryOf(Kel::String8 const& topology) const {
  return privateVlanData()->secondaryTopologyMapping(topology);
}

}  // namespace Stp::VellocAgent
