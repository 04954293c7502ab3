/*
 * Runs one slice of a subclass's backlog each time the timer fires, keeps the counters, and sets
 * the next wake-up.
 */
#include "platform/backlog/CodefBase.h"

#include "platform/kel/ActivityManager.h"
#include "platform/kel/Introspection.h"

namespace Morv {

KEL_DEFINE_TYPE(CodefBase);

void CodefBase::handleClock() {
  Kel::Seconds const startTime = Kel::now();
  timeMinIs(startTime + retryDelay);  // Stands only if the run raises an exception.
  dispatchCountInc(1);
  updatesProcessedInc(processBacklog(startTime));
  timeUsedInc(Kel::now() - startTime);

  bool const isDone = backlogSize() == 0;
  if (!isDone) yieldBeforeFinishingCountInc(1);
  // Replaces the retry time set above: work left over makes the timer due at once, while an empty
  // backlog parks it until a new time is set.
  timeMinIs(isDone ? Kel::endOfTime : Kel::now());
}

}  // namespace Morv
