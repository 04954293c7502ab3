#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "topology-config/StpConfigSm.h"
#include "topology-config/VlanConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;

void StpConfigSm::handleVlanConfig() {
  TRACE_ENTRY();
  if (initialized()) handleVersion();
}

void StpConfigSm::handleVlanConfig(VlanId vid) {
  TRACE_ENTRY();
  if (!initialized() || !readyToRun()) return;
  doRetireStaleVlanConfigSm(vid);
  if (auto const vlanConfig = brConfig()->vlanConfig(vid)) {
    vlanConfigSmIs(Kel::noActivity, vlanConfig);
  }
}

void StpConfigSm::handleDisabledVlan() { TRACE_ENTRY(); }

void StpConfigSm::handleDisabledVlan(VlanId vid) {
  TRACE_ENTRY();
  if (!initialized() || !readyToRun()) return;
  doRemapLater(vid);
  if (isDisabled(vid)) noStpVlanConfigDel(vid);
}

// Catches up with VLANs that came and went unseen, and has the backlog map every VLAN anew.
void StpConfigSm::doSyncUpVlanTopoMappings() {
  TRACE_ENTRY();
  doDropDeletedVlans();
  for (auto const& [vid, vlanConfig] : brConfig()->vlanConfig()) {
    doRetireStaleVlanConfigSm(vid);
    if (auto const machine = vlanConfigSm(vid)) {
      machine->handleState();
    } else {
      vlanConfigSmIs(Kel::noActivity, vlanConfig);
    }
  }
}

bool StpConfigSm::isActive(VlanConfigPtr const& vlanConfig) const {
  return vlanConfig->adminState() == Bridging::VlanAdminState::active &&
         vlanConfig == brConfig()->vlanConfig(vlanConfig->vlanId());
}

// A machine is stale once the entry that it watches has been deleted or replaced.
void StpConfigSm::doRetireStaleVlanConfigSm(VlanId vid) {
  auto const machine = vlanConfigSm(vid);
  if (!machine || brConfig()->vlanConfig(vid) == machine->vlanConfig()) return;
  machine->doPrepareToDie();
  vlanConfigSmDel(vid);
}

// For the VLANs that went while the machine was not ready or the agent was stopped. The room that
// they leave goes to the waiting VLANs as the backlog comes to them.
void StpConfigSm::doDropDeletedVlans() {
  for (auto const& [vid, machine] : vlanConfigSm()) {
    if (brConfig()->vlanConfig(vid)) continue;
    vlanConfigSmDel(vid);
    noStpVlanConfigDel(vid);
  }
  for (auto const& [vid, topo] : brTopoConfig()->vidToTopoMap()) {
    if (brConfig()->vlanConfig(vid)) {
      if (isStaleTopoConfig(topo->name())) brTopoConfig()->vidToTopoMapDel(vid);
      continue;
    }
    if (isPvstInstanceName(topo->name()) || isBackupInstanceName(topo->name())) {
      doForgetLinks(topo->name());
      brTopoConfig()->topoConfigDel(topo->name());
    }
    brTopoConfig()->vidToTopoMapDel(vid);
  }
  for (auto const& [name, topo] : brTopoConfig()->topoConfig()) {
    if (!isStaleTopoConfig(name)) continue;
    doForgetLinks(name);
    brTopoConfig()->topoConfigDel(name);
  }
}

// In the per-VLAN modes every topology but "NoStp" is the own one of a configured VLAN: a primary's
// kept for its secondaries included, since the backlog comes to every VLAN after this. Any other,
// left by a mode that was changed while the machine was not ready, by a VLAN that went unseen or by
// an earlier run, would hold room under the limit for good. In the other modes a topology that was
// created for a private VLAN may never have had its VLAN mapped to it.
bool StpConfigSm::isStaleTopoConfig(Kel::Name const& name) const {
  if (!isPerVlanMode()) {
    auto const vlan = findVlanId(name, pvstInstanceNamePrefix);
    return vlan && !brConfig()->vlanConfig(vlan.vlanId());
  }
  if (name == noStpInstanceName) return false;
  Kel::String8 const& prefix = isMode(backup_) ? backupInstanceNamePrefix : pvstInstanceNamePrefix;
  auto const vlan = findVlanId(name, prefix);
  auto const vlanConfig = vlan ? brConfig()->vlanConfig(vlan.vlanId()) : nullptr;
  if (!vlanConfig || isOffSpanningTree(vlanConfig)) return true;
  // Its own name, not one such as "Vl010" that reads as the same number.
  return name.view().substr(prefix.view().size()) != vlanConfig->name().view();
}

void StpConfigSm::doRemapLater(VlanId vid) {
  if (auto const machine = vlanConfigSm(vid)) machine->handleState();
}

}  // namespace Stp::VellocAgent
