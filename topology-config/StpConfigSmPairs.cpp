#include "Stp/VellocNaming.h"
#include "agent/common/StringSet.h"
#include "agent/common/Trace.h"
#include "backup/BackupIntfConfigSm.h"
#include "topology-config/StpConfigSm.h"

namespace Stp::VellocAgent {

namespace {

// A pair that went while the agent was stopped, or in another mode, had no machine to clean up
// after it, and has left one of its sides blocked.
void unblockUnpairedPorts(Config const& stpConfig, Bridging::Topology::Config const& topoConfig) {
  StringSet paired;
  for (auto const& [primary, pair] : stpConfig.backupIntfConfig()) {
    paired.stringIs(primary, true);
    paired.stringIs(pair->backupIntfName(), true);
  }
  for (auto const& [name, topo] : topoConfig.topoConfig()) {
    if (!findVlanId(name, backupInstanceNamePrefix)) continue;
    for (auto const& [intf, port] : topo->topoPortConfig()) {
      if (!paired.string(port->name())) port->stateIs(Bridging::Topology::PortState::forwarding);
    }
  }
}

}  // namespace

// Rebuilds every pair. The port states stay as they are until the new machines set them.
void StpConfigSm::handleBackupIntfConfig() {
  TRACE_ENTRY();
  if (!initialized() || !readyToRun()) return;
  backupIntfConfigSmDelAll();
  stpStatus()->backupIntfStatusDelAll();
  for (auto const& [name, pair] : stpConfig()->backupIntfConfig()) handleBackupIntfConfig(name);
  if (isMode(backup_)) unblockUnpairedPorts(*stpConfig(), *brTopoConfig());
}

void StpConfigSm::handleBackupIntfConfig(Kel::String name) {
  TRACE_ENTRY(" name:", name);
  if (!initialized()) return;
  auto const pair = isMode(backup_) ? stpConfig()->backupIntfConfig(name) : nullptr;
  auto const machine = backupIntfConfigSm(name);
  if (!machine || pair != machine->backupIntfConfig()) doRemovePair(name);
  if (!pair) return;

  auto const status = stpStatus()->backupIntfStatusIs(name, pair->backupIntfName());
  TRACE(2, "StpConfigSm::handleBackupIntfConfig creating sm for ", name);
  backupIntfConfigSmIs(Kel::noActivity, name, pair, status);
}

// A status entry without a machine is left over from an earlier run, and goes too.
void StpConfigSm::doRemovePair(Kel::String8 const& name) {
  if (auto const machine = backupIntfConfigSm(name)) {
    TRACE(2, "StpConfigSm::handleBackupIntfConfig deleting sm for ", name);
    machine->doCleanUp();
    backupIntfConfigSmDel(name);
  }
  stpStatus()->backupIntfStatusDel(name);
}

}  // namespace Stp::VellocAgent
