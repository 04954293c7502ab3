/*
 * Reacts to changes in the interface directory by deleting the backup pairs that name an interface
 * without configuration there. A notification for one interface leads to a check of that interface
 * in both of its roles, as primary and as backup. A general notification walks the configured
 * primaries and runs the same check on each. Nothing is deleted before the machine is initialized.
 */
#include "backup/BackupInterfaceAllSm.h"

#include "agent/common/Trace.h"
#include "backup/BackupPortStates.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(BackupInterfaceAllSm, KEL_OPERATIONS(handleInitialized, handleIntfConfig),
                KEL_OPERATION(handleIntfConfig, Quarn::IntfId));

BackupInterfaceAllSm::BackupInterfaceAllSm(
    Kel::Activity activity, Kel::Ptr<Interface::AllIntfConfigDir const> const& allIntfConfigDir,
    Kel::Ptr<Config> const& stpConfig)
    : StateMachine(std::move(activity)),
      allIntfConfigDir_(this, allIntfConfigDir),
      stpConfig_(stpConfig) {
  if (HAS_INPUTS(allIntfConfigDir, stpConfig)) handleInitialized();
}

void BackupInterfaceAllSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handleIntfConfig();
}

void BackupInterfaceAllSm::handleIntfConfig() {
  TRACE_ENTRY();
  if (!initialized()) {
    TRACE(6, "BackupInterfaceAllSm::handleIntfConfig() not initialized");
    return;
  }
  TRACE(6, "BackupInterfaceAllSm::handleIntfConfig() ");
  for (auto const& [primary, pair] : stpConfig()->backupIntfConfig()) {
    handleIntfConfig(Quarn::IntfId(primary));
  }
}

void BackupInterfaceAllSm::handleIntfConfig(Quarn::IntfId intfId) {
  constexpr char const* step = "BackupInterfaceAllSm::handleIntfConfig ";
  TRACE_ENTRY();
  Kel::String8 const& name = intfId.stringValue();
  if (!initialized()) {
    TRACE(6, step, name, " not initialized");
    return;
  }
  TRACE(6, step, name);
  if (allIntfConfigDir()->intfConfig(intfId)) {
    TRACE(1, step, name, " IntfConfig present");
    return;
  }

  if (auto const pair = stpConfig()->backupIntfConfig(name)) {
    TRACE(1, step, name, " BackupIntfConfig present");
    deletePair(name, pair->backupIntfName());
  }
  // Several primaries can share one backup. Each round deletes one such pair and then asks again,
  // until no pair names the interface as its backup.
  while (auto const pair = pairOfBackup(*stpConfig(), name)) {
    TRACE(1, step, name, " BackupIntfConfig present as backup");
    deletePair(pair->name(), name);
  }
}

// A pair is entered under its primary and, in a second map, under its backup. Other pairs with the
// same backup are still found after the second entry is gone, because pairOfBackup falls back to a
// search through the primaries.
void BackupInterfaceAllSm::deletePair(Kel::String8 const& primary, Kel::String8 const& backup) {
  stpConfig()->backupIntfConfigDel(primary);
  stpConfig()->backupToBackupIntfConfigDel(backup);
}

}  // namespace Stp::VellocAgent
