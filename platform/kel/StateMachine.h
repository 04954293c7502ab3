#pragma once

#include <cstddef>

#include "platform/kel/Model.h"

namespace Kel {

// Given to a machine, makes its reactors take their notifications from the loop's queue.
class ActivityConfig : public PtrInterface {};

using Activity = Ptr<ActivityConfig>;

// Every notification arrives inside the setter that raises it.
inline constexpr std::nullptr_t noActivity = nullptr;

// Base of the state machines. A machine is switched on from its construction. When its last
// reference goes, its reactors are marked for deletion and its children deleted in declaration
// order, all before its destructor runs.
class StateMachine : public Component {
  KEL_OWNS_PARTS

 public:
  KEL_TYPE(StateMachine, Component);

  // Few machines have one, so activities are kept aside, not in every machine.
  Activity kelFwkActivity() const;
  KEL_DERIVED(kelFwkActivity);
  void kelFwkActivityIs(Activity activity);

  bool initialized() const { return initialized_; }
  virtual void initializedIs(bool initialized) { initialized_ = initialized; }

  // The machine that made this one and keeps it, if it says so; it is held, too, while a handler
  // of this one runs. Its switches are not passed on: it switches its children itself.
  StateMachine* ownerMachine() const { return static_cast<StateMachine*>(ownerComponent()); }
  KEL_DETAIL_SILENT(initialized, KEL_DETAIL_AS_VALUE(initialized));

 protected:
  explicit StateMachine(Activity activity = noActivity) { kelFwkActivityIs(std::move(activity)); }
  void ownerMachineIs(StateMachine* owner) { owner_ = owner; }
  ~StateMachine() override;
};

// A machine that waits for its creator to start it by setting `initialized`.
class DeferredStateMachine : public StateMachine {
 public:
  // Every change runs `handleInitialized`. A machine that is marked for deletion does not start.
  void initializedIs(bool initialized) final;
  virtual void handleInitialized() = 0;

 protected:
  using StateMachine::StateMachine;
};

}  // namespace Kel
