#include "agent/common/Trace.h"
#include "backup/BackupIntfConfigSm.h"
#include "topology-config/StpConfigSm.h"

namespace Stp::VellocAgent {

// Rebuilds every pair. The port states stay as they are until the new machines set them.
void StpConfigSm::handleBackupIntfConfig() {
  TRACE_ENTRY();
  if (!initialized() || !readyToRun()) return;
  backupIntfConfigSmDelAll();
  stpStatus()->backupIntfStatusDelAll();
  for (auto const& [name, pair] : stpConfig()->backupIntfConfig()) handleBackupIntfConfig(name);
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
