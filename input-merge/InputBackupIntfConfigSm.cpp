/*
 * Copies the plain settings through the reactor and the preferred VLANs through two handlers. The
 * handler for one VLAN sets or deletes a single key; the one without an argument removes strays
 * and then calls the first for each wanted key.
 */
#include "input-merge/InputBackupIntfConfigSm.h"

#include "input-merge/StepTrace.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(InputBackupIntfConfigSm,
                KEL_OPERATIONS(handleInitialized, handleBackupPreferredVlans),
                KEL_OPERATION(handleBackupPreferredVlans, Bridging::VlanId));

InputBackupIntfConfigSm::InputBackupIntfConfigSm(Kel::Activity activity, Kel::String8 name,
                                                 Kel::Ptr<BackupIntfConfig const> source,
                                                 Kel::Ptr<BackupIntfConfig> dest)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      source_(this, std::move(source)),
      dest_(std::move(dest)) {
  source_.copySettings();
  handleInitialized();
}

void InputBackupIntfConfigSm::handleInitialized() {
  TRACE_ENTRY();
  // Must come before the copy: canCopy is false until then, and the VLANs would be skipped.
  initializedIs(true);
  handleBackupPreferredVlans();
}

void InputBackupIntfConfigSm::handleBackupPreferredVlans(Bridging::VlanId vid) {
  TRACE_STEP("InputBackupIntfConfigSm::handlebackupPreferredVlans ", vid);
  if (!canCopy()) return;
  // Tests the pointer, not the flag, so a VLAN stored as false is copied and only an absent one is
  // deleted.
  if (bool const* const preferred = source()->backupPreferredVlans().find(vid)) {
    dest()->backupPreferredVlansIs(vid, *preferred);
  } else {
    dest()->backupPreferredVlansDel(vid);
  }
}

void InputBackupIntfConfigSm::handleBackupPreferredVlans() {
  TRACE_STEP("InputBackupIntfConfigSm::handlebackupPreferredVlans()");
  if (!canCopy()) return;
  auto const& wanted = source()->backupPreferredVlans();
  // With 10 and 20 wanted and 20 and 30 merged, 30 goes here and the last loop sets 10 and 20.
  for (auto const& vlan : dest()->backupPreferredVlans()) {
    if (!wanted.contains(vlan.key)) dest()->backupPreferredVlansDel(vlan.key);
  }
  for (auto const& vlan : wanted) handleBackupPreferredVlans(vlan.key);
}

}  // namespace Stp::VellocAgent
