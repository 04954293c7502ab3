/*
 * Merges one named spanning-tree instance into dest() from a primary entry, source(), and an
 * optional second one, sourceSecondary(). The handlers without a key loop over an entry's
 * collection and pass each key to the keyed form, which looks the entry up again and so deals with
 * additions and removals alike. Ports go through the PortMerge view, which picks one input per
 * port. MST instances get a machine from source() alone and are then offered the second source's
 * entry of the same key.
 */
#include "input-merge/InputStpiConfigSm.h"

#include "input-merge/InputMstiConfigSm.h"
#include "input-merge/SecondSource.h"
#include "input-merge/StepTrace.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(InputStpiConfigSm,
                KEL_OPERATIONS(handleInitialized, handleSourceSecondary, handleStpiPortConfig,
                               handleStpiPortConfigSecondary, handleMstiConfig,
                               handleMstiConfigSecondary),
                KEL_OPERATION(handleStpiPortConfig, Kel::String8),
                KEL_OPERATION(handleStpiPortConfigSecondary, Kel::String8),
                KEL_OPERATION(handleMstiConfig, Kel::String8),
                KEL_OPERATION(handleMstiConfigSecondary, Kel::String8));

InputStpiConfigSm::InputStpiConfigSm(Kel::Activity activity, Kel::String8 name,
                                     Kel::Ptr<Input::StpiConfig const> source,
                                     Kel::Ptr<StpiConfig> dest)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      source_(this, std::move(source)),
      dest_(std::move(dest)) {
  handleInitialized();
}

void InputStpiConfigSm::handleInitialized() {
  TRACE_ENTRY();
  // The flag goes up first, as the calls below return early without it. MST machines are built
  // before the second source is offered, since that attaches only to machines that exist.
  initializedIs(true);
  handleMstiConfig();
  handleStpiPortConfig();
  handleSourceSecondary();
}

void InputStpiConfigSm::sourceSecondaryIs(Kel::Ptr<Input::StpiConfig const> entry) {
  if (entry == sourceSecondary_) return;
  // The member changes before the handler runs, because ports() and the handlers read
  // sourceSecondary(), not the reactor's input.
  sourceSecondary_ = std::move(entry);
  handleSourceSecondary();
  sourceSecondaryInputIs(sourceSecondary_);
}

void InputStpiConfigSm::handleSourceSecondary() {
  TRACE_ENTRY();
  TRACE(6, "InputStpiConfigSm::handleSourceSecondary ", initialized() ? "" : "not initialized");
  if (!initialized()) return;
  // Machines on the earlier entry go before the new one is merged. With no new entry this is all
  // the work, and the merged ports keep their last values.
  stpiPortConfigSmSecondaryDelAll();
  for (auto const& [msti, machine] : mstiConfigSm()) machine->sourceSecondaryIs(nullptr);
  if (!sourceSecondary()) return;
  handleStpiPortConfigSecondary();
  handleMstiConfigSecondary();
}

void InputStpiConfigSm::handleStpiPortConfig(Kel::String8 port) {
  TRACE_HANDLER("InputStpiConfigSm ", name(), "::handleStpiPortConfig ", port);
  // A port in both inputs is fed from source(). Once source() loses it, this same call drops that
  // machine and feeds the port from the second source.
  if (initialized()) ports().mergePrimary(port);
}

void InputStpiConfigSm::handleStpiPortConfig() {
  TRACE_ENTRY();
  if (!initialized()) {
    TRACE_STEP("InputStpiConfigSm ", name(), "::handleStpiPortConfig()");
    return;
  }
  TRACE_STEP("InputStpiConfigSm: ", name(), ":handleStpiPortConfig()");
  if (!source()) return;
  for (auto const& port : source()->stpiPortConfig()) handleStpiPortConfig(port.key);
}

void InputStpiConfigSm::handleStpiPortConfigSecondary(Kel::String8 port) {
  TRACE_HANDLER("InputStpiConfigSm ", name(), "::handleStpiPortConfigSecondary ", port);
  if (initialized()) ports().mergeSecondary(port);
}

void InputStpiConfigSm::handleStpiPortConfigSecondary() {
  TRACE_HANDLER("InputStpiConfigSm ", name(), "::handleStpiPortConfigSecondary()");
  if (!initialized() || !sourceSecondary()) return;
  for (auto const& port : sourceSecondary()->stpiPortConfig()) {
    handleStpiPortConfigSecondary(port.key);
  }
}

void InputStpiConfigSm::handleMstiConfig(Kel::String8 msti) {
  TRACE_HANDLER("InputStpiConfigSm::handleMstiConfig ", msti);
  if (!initialized() || !dest()) return;
  auto const entry = source() ? source()->mstiConfig(msti) : nullptr;
  if (!entry) {
    // Only the machine goes; the entry in dest() is left in place.
    mstiConfigSmDel(msti);
    return;
  }

  // A merged entry that exists keeps its instance id, even if the input's is another.
  auto merged = dest()->mstiConfig(msti);
  if (!merged) merged = dest()->mstiConfigIs(msti, entry->instanceId());
  // This must be read before the machine is created below. Only a new machine needs the second
  // source offered here.
  bool const isNew = !mstiConfigSm(msti);
  mstiConfigSmIs(Kel::noActivity, msti, entry, merged);
  if (isNew && sourceSecondary()) handleMstiConfigSecondary(msti);
}

void InputStpiConfigSm::handleMstiConfig() {
  TRACE_HANDLER("InputStpiConfigSm::handleMstiConfig()");
  if (!initialized() || !source()) return;
  for (auto const& msti : source()->mstiConfig()) handleMstiConfig(msti.key);
}

void InputStpiConfigSm::handleMstiConfigSecondary(Kel::String8 msti) {
  static constexpr SecondSourceTraces traces{
      .handler = "InputStpiConfigSm::handleMstiConfigSecondary ",
      .attached = ": match in source(), so now syncing",
      .unmatched = ": no match in source(), so not syncing",
      .detached = ": removing secondary from MstiConfigSm"};
  TRACE_HANDLER(traces.handler, msti);
  if (!initialized() || !sourceSecondary()) return;
  attachSecondSource(msti, mstiConfigSm(msti), sourceSecondary()->mstiConfig(msti), traces);
}

void InputStpiConfigSm::handleMstiConfigSecondary() {
  TRACE_HANDLER("InputStpiConfigSm::handleMstiConfigSecondary()");
  if (!initialized() || !sourceSecondary()) return;
  // The loop below visits only keys that the second source has now. If it held "1" and "2" and
  // keeps "2", the machine for "1" is detached here, as the loop never reaches it.
  detachStaleSecondSources(mstiConfigSm(), sourceSecondary()->mstiConfig());
  for (auto const& msti : sourceSecondary()->mstiConfig()) handleMstiConfigSecondary(msti.key);
}

}  // namespace Stp::VellocAgent
