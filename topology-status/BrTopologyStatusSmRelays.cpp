// Tells the topologies' machines which ports to synchronise again. They do the deciding.

#include "agent/common/Trace.h"
#include "topology-status/BrTopologyStatusSm.h"
#include "topology-status/TopologyStatusSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;
using Bridging::VlanIdOrNone;

// The secondary's access ports move between its topology and the primary's. They leave the one
// before they join the other.
void BrTopologyStatusSm::handleSecondaryTopology(Kel::String8 name) {
  TRACE_ENTRY();
  relaySecondaryTopology(name, true);
}

void BrTopologyStatusSm::relaySecondaryTopology(Kel::String8 const& name, bool resyncItself) {
  Kel::String8 const primary =
      privateVlanData() ? privateVlanData()->secondaryTopologyMapping(name) : Kel::String8();
  if (!primary.empty()) {
    currentPrimaryIs(name, primary);
    if (resyncItself) resyncTopology(name);
    resyncTopology(primary);
  } else {
    resyncTopology(currentPrimary(name));
    if (resyncItself) resyncTopology(name);
    currentPrimaryDel(name);
  }
}

// The VLAN's primary, or whether it runs a spanning tree, has changed. Not every such change makes
// or breaks a mapping: there is none at the start, nor while either VLAN lacks its topology. An
// access port's part depends on its VLAN, that VLAN's primary, and the primary's own primary.
void BrTopologyStatusSm::handlePrivateVlan(VlanId vid) {
  TRACE_ENTRY();
  auto const primaryOf = [this](VlanIdOrNone vlan) {
    return vlan ? privateVlanLibState()->secondaryVlan(vlan.vlanId()).primaryVlan : vlan;
  };
  for (auto const& [intf, port] : bridgingConfig()->switchIntfConfig()) {
    auto const [mode, vlan] = port->switchportModeAndNativeVlan();
    if (mode != Bridging::SwitchportMode::access) continue;
    if (vlan == vid || primaryOf(vlan) == vid || primaryOf(primaryOf(vlan)) == vid) {
      doPortConfigChange(port->name());
    }
  }
}

// A primary's configuration that is replaced in place may have put it on or off spanning tree.
// Neither the private-VLAN map nor its link to the secondaries tells of that.
void BrTopologyStatusSm::handleVlanConfig(VlanId vid) {
  TRACE_ENTRY();
  if (privateVlanLibState() && privateVlanLibState()->primaryVlan(vid)) handlePrivateVlan(vid);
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
