/*
 * Keeps the armed timers in a four-way heap ordered by deadline, then by serial, so the next one
 * to fire is at the front. Every move writes the new slot back into the timer, which lets a
 * deadline be changed or dropped without a search.
 */
#include "platform/kel/Clock.h"

#include <algorithm>

namespace Kel {

void ClockNotifiee::timeMinIs(Seconds time) {
  timeMin_ = time;
  if (isRegisteredNotifiee()) link();
}

Clock& ClockNotifiee::clock() const { return static_cast<Clock&>(*notifierBase()); }

void ClockNotifiee::link() { timeMin_ < endOfTime ? clock().arm(*this) : clock().disarm(*this); }

void ClockNotifiee::unlink() { clock().disarm(*this); }

void Clock::fireDue(Seconds now) {
  passTime_ = now;
  // Whatever a handler arms gets this serial or a later one, which ends the loop. At `now` 5, a
  // handler that sets 3 is stored as 5 and waits for the next pass.
  U64 const firstOfThisPass = nextSerial_;
  while (nextDeadline() <= now && heap_.front().serial < firstOfThisPass) {
    ClockNotifiee* const timer = heap_.front().timer;
    Component::Hold const hold(timer);
    // Cleared before the handler runs, so that a deadline set by the handler survives.
    timer->timeMinIs(endOfTime);
    guarded([timer] { timer->onTime(); });
  }
  passTime_ = -endOfTime;
}

// A deadline in the past that is set during a pass goes behind all that the pass has yet to fire.
void Clock::arm(ClockNotifiee& timer) {
  if (timer.heapIndex_ == ClockNotifiee::notArmed) {
    heap_.emplace_back();
    timer.heapIndex_ = heap_.size() - 1;
  }
  settle(timer.heapIndex_, {std::max(timer.timeMin_, passTime_), nextSerial_++, &timer});
}

void Clock::disarm(ClockNotifiee& timer) {
  std::size_t const index = std::exchange(timer.heapIndex_, ClockNotifiee::notArmed);
  if (index == ClockNotifiee::notArmed) return;
  // Copied before the pop, because it refills the hole unless it was itself the one removed.
  Armed const last = heap_.back();
  heap_.pop_back();
  if (index < heap_.size()) settle(index, last);
}

// Fills the hole at `index` with `armed`, moving it up or down to where it belongs.
void Clock::settle(std::size_t index, Armed armed) {
  constexpr std::size_t arity = 4;
  while (index > 0 && armed.firesBefore(heap_[(index - 1) / arity])) {
    put(index, heap_[(index - 1) / arity]);
    index = (index - 1) / arity;
  }
  // Slot 2 has its children in 9 to 12, and (12 - 1) / 4 leads back to 2.
  while (index * arity + 1 < heap_.size()) {
    std::size_t earliest = index * arity + 1;
    std::size_t const end = std::min(earliest + arity, heap_.size());
    for (std::size_t child = earliest + 1; child < end; ++child) {
      if (heap_[child].firesBefore(heap_[earliest])) earliest = child;
    }
    if (armed.firesBefore(heap_[earliest])) break;
    put(index, heap_[earliest]);
    index = earliest;
  }
  put(index, armed);
}

void Clock::put(std::size_t index, Armed const& armed) {
  heap_[index] = armed;
  armed.timer->heapIndex_ = index;
}

}  // namespace Kel
