#include "platform/kel/StateMachine.h"

#include <unordered_map>

#include "platform/kel/Introspection.h"

namespace Kel {
namespace {

std::unordered_map<StateMachine const*, Activity>& activities() {
  static auto* const byMachine = new std::unordered_map<StateMachine const*, Activity>();
  return *byMachine;
}

}  // namespace

KEL_DEFINE_TYPE(StateMachine);

Activity StateMachine::kelFwkActivity() const {
  return hasActivity_ ? activities().at(this) : nullptr;
}

// The parts are gone by now: only the activity is let go.
StateMachine::~StateMachine() {
  if (hasActivity_) activities().erase(this);
}

void StateMachine::kelFwkActivityIs(Activity activity) {
  if (activity == kelFwkActivity()) return;
  hasActivity_ = activity != nullptr;
  if (hasActivity_) {
    activities()[this] = std::move(activity);
  } else {
    activities().erase(this);
  }
  isQueuedIs(hasActivity_);
}

void DeferredStateMachine::initializedIs(bool initialized) {
  if (initialized == this->initialized() || isMarkedForDeletion()) return;
  StateMachine::initializedIs(initialized);
  handleInitialized();
}

}  // namespace Kel
