// Tells the topologies' machines which ports to synchronise again. They do the deciding.

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "topology-status/BrTopologyStatusSm.h"
#include "topology-status/TopologyStatusSm.h"

namespace Stp::VellocAgent {

// The secondary's access ports move between its topology and the primary's. They leave the one
// before they join the other.
void BrTopologyStatusSm::handleSecondaryTopology(Kel::String8 name) {
  TRACE_ENTRY();
  Kel::String8 const primary =
      privateVlanData() ? privateVlanData()->secondaryTopologyMapping(name) : Kel::String8();
  if (!primary.empty()) {
    currentPrimaryIs(name, primary);
    resyncTopology(name);
    resyncTopology(primary);
  } else {
    resyncTopology(currentPrimary(name));
    resyncTopology(name);
    currentPrimaryDel(name);
  }
}

// No mapping comes or goes for the secondaries of a primary that is disabled from the start, so
// nothing else would let their access ports into their own topologies.
void BrTopologyStatusSm::resyncDisabledPrimaries() {
  if (!initialized()) return;
  for (auto const& [vlan, primary] : privateVlanLibState()->primaryVlan()) {
    if (!stpConfig()->disabledVlan(vlan)) continue;
    resyncTopology(Kel::concat(pvstInstanceNamePrefix, vlan));
    for (auto const& [secondary, isListed] : primary->secondaryVlan()) {
      resyncTopology(Kel::concat(pvstInstanceNamePrefix, secondary));
    }
  }
}

void BrTopologyStatusSm::resyncTopology(Kel::String8 const& name) {
  if (auto const child = topologyStatusSm(name)) child->handlePortStatus();
}

void BrTopologyStatusSm::handlePortModeConfig() {
  TRACE_ENTRY();
  if (!initialized()) return;
  for (auto const& [name, child] : topologyStatusSm()) child->handlePortModeConfig();
}

void BrTopologyStatusSm::handlePortModeConfig(Kel::String8 intfName) {
  TRACE_ENTRY();
  if (!initialized()) return;
  for (auto const& [name, child] : topologyStatusSm()) child->handlePortModeConfig(intfName);
}

void BrTopologyStatusSm::doPortConfigChange(Kel::String8 intfName) {
  TRACE_ENTRY();
  if (!initialized()) return;
  Quarn::IntfId const intf(std::move(intfName));
  for (auto const& [name, child] : topologyStatusSm()) child->handlePortStatus(intf);
}

}  // namespace Stp::VellocAgent
