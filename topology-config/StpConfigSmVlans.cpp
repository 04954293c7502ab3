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
    if (brConfig()->vlanConfig(vid)) continue;
    if (isPvstInstanceName(topo->name()) || isBackupInstanceName(topo->name())) {
      brTopoConfig()->topoConfigDel(topo->name());
    }
    brTopoConfig()->vidToTopoMapDel(vid);
  }
  // A topology that was created for a private VLAN may never have had its VLAN mapped to it.
  for (auto const& [name, topo] : brTopoConfig()->topoConfig()) {
    auto const vlan = findVlanId(name, pvstInstanceNamePrefix);
    if (vlan && !brConfig()->vlanConfig(vlan.vlanId())) brTopoConfig()->topoConfigDel(name);
  }
}

void StpConfigSm::doRemapLater(VlanId vid) {
  if (auto const machine = vlanConfigSm(vid)) machine->handleState();
}

}  // namespace Stp::VellocAgent
