/*
 * Merges the primary, request and external inputs into one configuration and keeps it current.
 * Construction copies the global settings and the request time, then runs the collection handlers;
 * afterwards the reactors call the same handlers for single changes. Ports are settled by
 * PortMerge, instances by child machines that exist for primary entries only and receive the
 * external entry as a second source. The primary collections are merged before the external one,
 * since an instance's machine must exist before anything can be attached to it.
 */
#include "input-merge/StpInputConfigSm.h"

#include "input-merge/InputBackupIntfConfigSm.h"
#include "input-merge/InputStpiConfigSm.h"
#include "input-merge/SecondSource.h"
#include "input-merge/StepTrace.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(StpInputConfigSm,
                KEL_OPERATIONS(handleInitialized, handleInSecondary,
                               handleCounterUpdateRequestTimeSecondary, handleRcvdInfoWhile,
                               handlePortConfig, handlePortConfigSecondary, handleStpiConfig,
                               handleStpiConfigSecondary, handleBackupIntfConfig,
                               handleBackupToBackupIntfConfig, handleDisabledVlan,
                               handleIntfConfig),
                KEL_OPERATION(handlePortConfig, Kel::String8),
                KEL_OPERATION(handlePortConfigSecondary, Kel::String8),
                KEL_OPERATION(handleStpiConfig, Kel::String8),
                KEL_OPERATION(handleStpiConfigSecondary, Kel::String8),
                KEL_OPERATION(handleBackupIntfConfig, Kel::String8),
                KEL_OPERATION(handleBackupToBackupIntfConfig, Kel::String8),
                KEL_OPERATION(handleDisabledVlan, Bridging::VlanId),
                KEL_OPERATION(handleIntfConfig, Quarn::IntfId));

StpInputConfigSm::StpInputConfigSm(Kel::Activity activity, Kel::Ptr<Config> const& stpConfig,
                                   Kel::Ptr<Input::Config const> const& inPrimary,
                                   Kel::Ptr<Input::ConfigReq const> const& inPrimaryReq,
                                   Kel::Ptr<Interface::AllIntfConfigDir const> const& intfConfigDir)
    : StateMachine(std::move(activity)),
      stpConfig_(this, stpConfig),
      inPrimary_(this, inPrimary),
      inPrimaryReq_(this, inPrimaryReq),
      intfConfigDir_(this, intfConfigDir) {
  // Without a merged configuration handleInitialized is not reached, and the handlers below return
  // early.
  if (!HAS_INPUTS(stpConfig)) return;
  Kel::copySettings(settingsOf(*stpConfig), inPrimary.get(), *stpConfig);
  doCopyCounterUpdateRequest();
  handleInitialized();
}

void StpInputConfigSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  doMergePrimaryCollections();
  handleInSecondary();
}

// Pairs come before the references to them.
void StpInputConfigSm::doMergePrimaryCollections() {
  handlePortConfig();
  handleStpiConfig();
  handleBackupIntfConfig();
  handleBackupToBackupIntfConfig();
  handleDisabledVlan();
}

// A name that still has a machine on the previous input's entry ends the merge with the name-in-use
// error. An input that could not be merged whole is not followed.
void StpInputConfigSm::doRebindPrimary() {
  try {
    for (auto const& setting : settingsOf(*inPrimary())) doCopyGlobalSetting(setting.id);
    doMergePrimaryCollections();
  } catch (...) {
    // Settings and entries merged before the error stay merged; this only stops following the
    // input and passes the error on.
    inPrimary_.isRegisteredNotifieeIs(false);
    throw;
  }
}

void StpInputConfigSm::doCopyGlobalSetting(Kel::AttributeId id) {
  if (!inPrimary() || !stpConfig()) return;
  Kel::copySetting(settingsOf(*stpConfig()), id, inPrimary(), *stpConfig());
}

void StpInputConfigSm::doCopyCounterUpdateRequest() {
  if (!stpConfig()) return;
  // A missing request input counts as time 0, so an external request with a time above 0 then wins
  // in doTakeLaterCounterUpdateRequest.
  stpConfig()->counterUpdateRequestTimeIs(
      inPrimaryReq() ? inPrimaryReq()->counterUpdateRequestTime() : 0);
}

// A binding or a start takes the external input's request only if it is later than the merged one.
void StpInputConfigSm::doTakeLaterCounterUpdateRequest() {
  if (!canMergeSecondary()) return;
  double const requested = inSecondary()->counterUpdateRequestTime();
  // With 20 merged, an external 15 or 20 changes nothing and 25 is written. Binding an input again
  // therefore does not repeat an old request.
  if (requested > stpConfig()->counterUpdateRequestTime()) {
    stpConfig()->counterUpdateRequestTimeIs(requested);
  }
}

// The old entity's machines go first, so that the new one's entries of the same names replace
// theirs; the external input then takes the ports that the new entity lacks.
void StpInputConfigSm::doMergeNewPrimary(Kel::Ptr<Input::Config const> input) {
  // The same entity comes here again whenever the directory is walked, and its machines must not
  // be rebuilt for that.
  if (!input || input == inPrimary()) return;
  TRACE(6, "StpInputConfigSm::doMergeNewPrimary ", input->name());
  portConfigSmDelAll();
  stpiConfigSmDelAll();
  backupIntfConfigSmDelAll();
  // Rebinding runs doRebindPrimary through the reactor's onRebound. If the old entity had ports
  // Et1 and Et2, the new one has only Et1 and the external input has Et2, then Et1 gets its
  // machine here and Et2 in handleInSecondary.
  inPrimaryIs(std::move(input));
  handleInSecondary();
}

void StpInputConfigSm::doMergeNewPrimaryReq(Kel::Ptr<Input::ConfigReq const> input) {
  if (!input || input == inPrimaryReq()) return;
  TRACE(6, "StpInputConfigSm::doMergeNewPrimaryReq ", input->name());
  // Rebinding copies the new entity's time even if it is lower than the merged one, and the call
  // after it lets a later external request win. With 5 from the new entity and 9 from the external
  // input, 9 is merged.
  inPrimaryReqIs(std::move(input));
  doTakeLaterCounterUpdateRequest();
}

void StpInputConfigSm::inSecondaryIs(Kel::Ptr<Input::ExternalConfig const> input) {
  if (input == inSecondary_) return;
  // The member is set first because canMergeSecondary() and ports() read it. handleInSecondary
  // covers ports and instances only; the request time and the timers follow from the reactor's
  // onRebound when it is bound below.
  inSecondary_ = std::move(input);
  handleInSecondary();
  inSecondaryInputIs(inSecondary_);
}

void StpInputConfigSm::handleInSecondary() {
  TRACE_HANDLER("StpInputConfigSm::handleInSecondary");
  if (!initialized()) return;
  // The machines on the earlier input go even for names that the new one also has, since a machine
  // still tied to a replaced entry would raise the name-in-use error.
  portConfigSmSecondaryDelAll();
  for (auto const& [name, machine] : stpiConfigSm()) machine->sourceSecondaryIs(nullptr);
  if (!inSecondary()) return;
  handlePortConfigSecondary();
  handleStpiConfigSecondary();
}

void StpInputConfigSm::handleCounterUpdateRequestTimeSecondary() {
  TRACE_ENTRY();
  if (!canMergeSecondary()) return;
  // A changed request is copied without comparing times, so the latest asker wins even with a
  // lower value.
  stpConfig()->counterUpdateRequestTimeIs(inSecondary()->counterUpdateRequestTime());
}

void StpInputConfigSm::handleRcvdInfoWhile() {
  TRACE_ENTRY();
  if (!canMergeSecondary()) return;
  // Both values are copied whichever of them changed, so the merged pair matches the input's.
  stpConfig()->rcvdInfoWhileExpiryIs(inSecondary()->rcvdInfoWhileExpiry());
  stpConfig()->rcvdInfoWhileResetIs(inSecondary()->rcvdInfoWhileReset());
}

void StpInputConfigSm::handlePortConfig(Kel::String8 name) {
  TRACE_HANDLER("StpInputConfigSm::handlePortConfig ", name);
  if (initialized()) ports().mergePrimary(name);
}

void StpInputConfigSm::handlePortConfig() {
  TRACE_HANDLER("StpInputConfigSm::handlePortConfig()");
  if (!canMergePrimary()) return;
  for (auto const& port : inPrimary()->portConfig()) handlePortConfig(port.key);
}

void StpInputConfigSm::handlePortConfigSecondary(Kel::String8 name) {
  TRACE_HANDLER("StpInputConfigSm::handlePortConfigSecondary ", name);
  // A port that the primary input has stays with it; the external settings take effect only after
  // the primary input drops the port.
  if (initialized()) ports().mergeSecondary(name);
}

void StpInputConfigSm::handlePortConfigSecondary() {
  TRACE_HANDLER("StpInputConfigSm::handlePortConfigSecondary()");
  if (!canMergeSecondary()) return;
  for (auto const& port : inSecondary()->portConfig()) handlePortConfigSecondary(port.key);
}

void StpInputConfigSm::handleStpiConfig(Kel::String8 name) {
  TRACE_HANDLER("StpInputConfigSm::handleStpiConfig ", name);
  if (!canMerge()) return;
  // A missing primary input is treated like a missing entry: the machine goes, while the merged
  // instance stays.
  auto const entry = inPrimary() ? inPrimary()->stpiConfig(name) : nullptr;
  if (!entry) {
    stpiConfigSmDel(name);
    return;
  }
  // This is read before the machine is made. An instance that appears late must pick up the
  // external entry here, as the external input itself has not changed.
  bool const isNew = !stpiConfigSm(name);
  stpiConfigSmIs(Kel::noActivity, name, entry, stpConfig()->stpiConfigIs(name));
  if (isNew && inSecondary()) handleStpiConfigSecondary(name);
}

void StpInputConfigSm::handleStpiConfig() {
  TRACE_HANDLER("StpInputConfigSm::handleStpiConfig()");
  if (!canMergePrimary()) return;
  for (auto const& instance : inPrimary()->stpiConfig()) handleStpiConfig(instance.key);
}

void StpInputConfigSm::handleStpiConfigSecondary(Kel::String8 name) {
  static constexpr SecondSourceTraces traces{
      .handler = "StpInputConfigSm::handleStpiConfigSecondary ",
      .attached = ": match in primary input, so now syncing",
      .unmatched = ": no match in primary input, so not syncing",
      .detached = ": removing secondary from StpiConfigSm"};
  TRACE_HANDLER(traces.handler, name);
  if (!canMergeSecondary()) return;
  // An external instance without a primary machine is only traced; it is attached later, when
  // handleStpiConfig creates the machine.
  attachSecondSource(name, stpiConfigSm(name), inSecondary()->stpiConfig(name), traces);
}

void StpInputConfigSm::handleStpiConfigSecondary() {
  TRACE_HANDLER("StpInputConfigSm::handleStpiConfigSecondary()");
  if (!canMergeSecondary()) return;
  // An instance that the external input no longer lists is not visited by the loop, so its machine
  // is detached here first.
  detachStaleSecondSources(stpiConfigSm(), inSecondary()->stpiConfig());
  for (auto const& instance : inSecondary()->stpiConfig()) handleStpiConfigSecondary(instance.key);
}

}  // namespace Stp::VellocAgent
