#pragma once

#include "platform/kel/Clock.h"
#include "platform/kel/StateMachine.h"

namespace Morv {

// Base of a machine that gathers work in a backlog and does it in time slices. The subclass sets
// the wake-up time; from then on `processBacklog` runs on every pass of the loop until the backlog
// is empty.
class CodefBase : public Kel::StateMachine {
 public:
  KEL_TYPE(CodefBase, Kel::StateMachine);

  // The pause after a run that raised an exception, which the next run may well meet again.
  static constexpr Kel::Seconds retryDelay = 1.0;

  virtual U64 backlogSize() const = 0;

  // Works until `backlogQuantum` after the start time. Returns how many items it handled.
  virtual U64 processBacklog(Kel::Seconds const& startTime) = 0;

  void handleClock();

  using KelClock = Kel::Timer<&CodefBase::handleClock>;
  KEL_INPUT(KelClock, clock);
  KEL_PLAIN(Kel::Seconds, backlogQuantum, 0.005);
  KEL_PLAIN(U64, updatesSeen);
  KEL_PLAIN(U64, updatesProcessed);
  KEL_PLAIN(U64, dispatchCount);
  KEL_PLAIN(U64, yieldBeforeFinishingCount);
  KEL_PLAIN(Kel::Seconds, timeUsed);

 protected:
  explicit CodefBase(Kel::Ptr<Kel::Clock const> const& clock) : clock_(this, clock) {}

  void timeMinIs(Kel::Seconds wakeUpTime) { clock_.timeMinIs(wakeUpTime); }
};

}  // namespace Morv
