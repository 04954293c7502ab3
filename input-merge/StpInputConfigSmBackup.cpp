// The collections whose merged entries go with the command line's: primary/backup pairs, the
// references from backup interfaces to their pairs, and disabled VLANs.

#include <vector>

#include "backup/PairChanges.h"
#include "input-merge/InputBackupIntfConfigSm.h"
#include "input-merge/StepTrace.h"
#include "input-merge/StpInputConfigSm.h"

namespace Stp::VellocAgent {

void StpInputConfigSm::handleBackupIntfConfig(Kel::String8 primary) {
  TRACE_HANDLER("StpInputConfigSm::handleBackupIntfConfig ", primary);
  if (!canMergePrimary()) return;
  auto const pair = inPrimary()->backupIntfConfig(primary);
  if (!pair || !hasInterfaces(*pair)) {
    backupIntfConfigSmDel(primary);
    if (!stpConfig()->backupIntfConfig(primary)) return;
    stpConfig()->backupIntfConfigDel(primary);
    doResolveReferencesTo(primary);
    return;
  }

  // An entry that was replaced or deleted has no parent. A machine whose entries both have one
  // stays, and refuses the pair of another input.
  auto const machine = backupIntfConfigSm(primary);
  if (machine && machine->source()->parent() && machine->dest()->parent()) {
    backupIntfConfigSmIs(Kel::noActivity, primary, pair, machine->dest());
  } else {
    doBuildPair(pair);
  }
}

void StpInputConfigSm::doBuildPair(Kel::Ptr<BackupIntfConfig const> const& pair) {
  Kel::String8 const& primary = pair->name();
  Kel::String8 const& backup = pair->backupIntfName();
  backupIntfConfigSmDel(primary);

  // An entry's backup interface is fixed, so another backup takes another entry. A new entry gets
  // its settings before it is entered, so that its pair is decided once, with all of them.
  auto const old = stpConfig()->backupIntfConfig(primary);
  if (old && old->backupIntfName() == backup) {
    backupIntfConfigSmIs(Kel::noActivity, primary, pair, old);
    return;
  }
  if (old) stpConfig()->backupIntfConfigDel(primary);
  auto const merged = Kel::make<BackupIntfConfig>(Kel::Name(primary), backup);
  backupIntfConfigSmIs(Kel::noActivity, primary, pair, merged);
  stpConfig()->backupIntfConfigPut(merged);
  doResolveReferencesTo(primary);
}

// A reference that still named the entry before, or that the input makes to the primary, is set to
// the entry now in force, or to none.
void StpInputConfigSm::doResolveReferencesTo(Kel::String8 const& primary) {
  std::vector<Kel::String8> backups;
  for (auto const& [backup, pair] : stpConfig()->backupToBackupIntfConfig()) {
    if (pair && pair->name() == primary) backups.push_back(backup);
  }
  for (auto const& [backup, pair] : inPrimary()->backupToBackupIntfConfig()) {
    if (pair && pair->name() == primary) backups.push_back(backup);
  }
  for (Kel::String8 const& backup : backups) handleBackupToBackupIntfConfig(backup);
}

// An entry whose backup is its own primary pairs nothing: its interface stays unpaired.
bool StpInputConfigSm::hasInterfaces(BackupIntfConfig const& pair) const {
  if (pair.backupIntfName() == pair.name()) return false;
  Interface::AllIntfConfigDir const* const interfaces = intfConfigDir();
  return !interfaces || (interfaces->intfConfig(Quarn::IntfId(pair.name())) &&
                         interfaces->intfConfig(Quarn::IntfId(pair.backupIntfName())));
}

// The interface's own pair goes or comes first, then those that it backs up; their ports are
// decided once all of them have. One that comes back takes over from no port that went on
// forwarding without it, where its pairs leave the choice open.
void StpInputConfigSm::handleIntfConfig(Quarn::IntfId intf) {
  TRACE_HANDLER("StpInputConfigSm::handleIntfConfig ", intf.stringValue());
  if (!canMergePrimary()) return;
  Kel::String8 const& name = intf.stringValue();
  std::vector<Kel::String8> primaries;
  if (inPrimary()->backupIntfConfig(name)) primaries.push_back(name);
  for (auto const& [primary, pair] : inPrimary()->backupIntfConfig()) {
    if (primary != name && pair->backupIntfName() == name) primaries.push_back(primary);
  }
  bool const isThere = intfConfigDir() && intfConfigDir()->intfConfig(intf);
  changePairsTogether(
      [&] {
        for (Kel::String8 const& primary : primaries) handleBackupIntfConfig(primary);
      },
      isThere ? name : Kel::String8());
}

void StpInputConfigSm::handleIntfConfig() {
  TRACE_HANDLER("StpInputConfigSm::handleIntfConfig()");
  if (!canMergePrimary()) return;
  handleBackupIntfConfig();
}

// Every pair is merged before the ports of any are decided.
void StpInputConfigSm::handleBackupIntfConfig() {
  TRACE_HANDLER("StpInputConfigSm::handleBackupIntfConfig()");
  if (!canMergePrimary()) return;
  std::vector<Kel::String8> stale;
  for (auto const& pair : stpConfig()->backupIntfConfig()) {
    if (!inPrimary()->backupIntfConfig(pair.key)) stale.push_back(pair.key);
  }
  changePairsTogether([&] {
    for (Kel::String8 const& primary : stale) {
      stpConfig()->backupIntfConfigDel(primary);
      doResolveReferencesTo(primary);
    }
    for (auto const& pair : inPrimary()->backupIntfConfig()) handleBackupIntfConfig(pair.key);
  });
}

void StpInputConfigSm::handleBackupToBackupIntfConfig(Kel::String8 backup) {
  TRACE_HANDLER("StpInputConfigSm::handleBackupToBackupIntfConfig ", backup);
  if (!canMergePrimary()) return;
  auto const pair = inPrimary()->backupToBackupIntfConfig(backup);
  if (!pair) {
    TRACE(7, "StpInputConfigSm::handleBackupToBackupIntfConfig deleting entry from target for ",
          backup);
    stpConfig()->backupToBackupIntfConfigDel(backup);
    return;
  }
  TRACE(7, "StpInputConfigSm::handleBackupToBackupIntfConfig adding entry to target for ", backup,
        ", primary is ", pair->name());
  stpConfig()->backupToBackupIntfConfigIs(backup, stpConfig()->backupIntfConfig(pair->name()));
}

void StpInputConfigSm::handleBackupToBackupIntfConfig() {
  TRACE_HANDLER("StpInputConfigSm::handleBackupToBackupIntfConfig()");
  if (!canMergePrimary()) return;
  auto const& wanted = inPrimary()->backupToBackupIntfConfig();
  for (auto const& backup : stpConfig()->backupToBackupIntfConfig()) {
    if (!wanted.valueOf(backup.key)) stpConfig()->backupToBackupIntfConfigDel(backup.key);
  }
  for (auto const& backup : wanted) handleBackupToBackupIntfConfig(backup.key);
}

void StpInputConfigSm::handleDisabledVlan(Bridging::VlanId vid) {
  TRACE_HANDLER("StpInputConfigSm::handleDisabledVlan ", vid);
  if (!canMergePrimary()) return;
  if (bool const* const disabled = inPrimary()->disabledVlan().find(vid)) {
    stpConfig()->disabledVlanIs(vid, *disabled);
  } else {
    stpConfig()->disabledVlanDel(vid);
  }
}

void StpInputConfigSm::handleDisabledVlan() {
  TRACE_ENTRY();
  if (canMergePrimary()) {
    for (auto const& vlan : stpConfig()->disabledVlan()) {
      if (!inPrimary()->disabledVlan().contains(vlan.key)) stpConfig()->disabledVlanDel(vlan.key);
    }
  }
  TRACE_STEP("StpInputConfigSm::handleDisabledVlan()");
  if (!canMergePrimary()) return;
  for (auto const& vlan : inPrimary()->disabledVlan()) handleDisabledVlan(vlan.key);
}

}  // namespace Stp::VellocAgent
