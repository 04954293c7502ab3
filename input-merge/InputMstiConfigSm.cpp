/*
 * Feeds port names from two entries into one PortMerge, as primary from the command line's entry
 * and as secondary from the external one. Handlers without a port walk a whole entry and call the
 * one-port handler for each key. All of them do nothing until handleInitialized has set its flag.
 */
#include "input-merge/InputMstiConfigSm.h"

#include "input-merge/StepTrace.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(InputMstiConfigSm,
                KEL_OPERATIONS(handleInitialized, handleSourceSecondary, handleMstiPortConfig,
                               handleMstiPortConfigSecondary),
                KEL_OPERATION(handleMstiPortConfig, Kel::String8),
                KEL_OPERATION(handleMstiPortConfigSecondary, Kel::String8));

InputMstiConfigSm::InputMstiConfigSm(Kel::Activity activity, Kel::String8 name,
                                     Kel::Ptr<Input::MstiConfig const> source,
                                     Kel::Ptr<MstiConfig> dest)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      source_(this, std::move(source)),
      dest_(std::move(dest)) {
  source_.copySettings();
  handleInitialized();
}

void InputMstiConfigSm::handleInitialized() {
  TRACE_ENTRY();
  // Comes first because both calls below return at once while the flag is unset.
  initializedIs(true);
  handleMstiPortConfig();
  handleSourceSecondary();
}

void InputMstiConfigSm::sourceSecondaryIs(Kel::Ptr<Input::MstiConfig const> entry) {
  // Attaching the same entry again keeps its port machines instead of rebuilding them.
  if (entry == sourceSecondary_) return;
  sourceSecondary_ = std::move(entry);
  // The handler reads sourceSecondary_, so that is assigned before this call. The input is pointed
  // at the new entry last.
  handleSourceSecondary();
  sourceSecondaryInputIs(sourceSecondary_);
}

void InputMstiConfigSm::handleSourceSecondary() {
  TRACE_HANDLER("InputMstiConfigSm::handleSourceSecondary()");
  if (!initialized()) return;
  // These machines belong to the former entry, so they go before the new entry's ports are merged.
  // After a detach nothing more is done.
  mstiPortConfigSmSecondaryDelAll();
  if (sourceSecondary()) handleMstiPortConfigSecondary();
}

void InputMstiConfigSm::handleMstiPortConfig(Kel::String8 port) {
  TRACE_HANDLER("InputMstiConfigSm ", name(), "::handleMstiPortConfig ", port);
  if (initialized()) ports().mergePrimary(port);
}

void InputMstiConfigSm::handleMstiPortConfig() {
  TRACE_HANDLER("InputMstiConfigSm::handleMstiPortConfig()");
  if (!initialized() || !source()) return;
  for (auto const& port : source()->mstiPortConfig()) handleMstiPortConfig(port.key);
}

void InputMstiConfigSm::handleMstiPortConfigSecondary(Kel::String8 port) {
  TRACE_HANDLER("InputMstiConfigSm ", name(), "::handleMstiPortConfigSecondary ", port);
  if (initialized()) ports().mergeSecondary(port);
}

void InputMstiConfigSm::handleMstiPortConfigSecondary() {
  TRACE_HANDLER("InputMstiConfigSm ", name(), "::handleMstiPortConfigSecondary()");
  if (!initialized() || !sourceSecondary()) return;
  for (auto const& port : sourceSecondary()->mstiPortConfig()) {
    handleMstiPortConfigSecondary(port.key);
  }
}

}  // namespace Stp::VellocAgent
