#include "platform/kel/StateMachine.h"

#include "platform/kel/Introspection.h"

namespace Kel {

KEL_DEFINE_TYPE(StateMachine);

void StateMachine::kelFwkActivityIs(Activity activity) {
  if (activity == kelFwkActivity_) return;
  kelFwkActivity_ = std::move(activity);
  isQueuedIs(kelFwkActivity_ != nullptr);
}

void DeferredStateMachine::initializedIs(bool initialized) {
  if (initialized == this->initialized() || isMarkedForDeletion()) return;
  StateMachine::initializedIs(initialized);
  handleInitialized();
}

}  // namespace Kel
