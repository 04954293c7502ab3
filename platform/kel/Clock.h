#pragma once

#include <vector>

#include "platform/kel/Reactor.h"

namespace Kel {

class Clock;

// A timer: a notifiee of a clock, with a deadline. It fires once per deadline, and never on the
// pass of the loop during which that was set. While it is switched off it keeps its deadline and
// waits.
class ClockNotifiee : public NotifieeBase {
 public:
  ~ClockNotifiee() override { isRegisteredNotifieeIs(false); }

  // `endOfTime` while disarmed.
  Seconds timeMin() const { return timeMin_; }
  void timeMinIs(Seconds time);

  virtual void onTime() {}

 private:
  friend class Clock;

  static constexpr std::size_t notArmed = ~std::size_t{0};

  Clock& clock() const;
  void link() override;
  void unlink() override;

  Seconds timeMin_ = endOfTime;
  std::size_t heapIndex_ = notArmed;
};

// Holds the armed timers in a heap. Those with equal deadlines fire in the order they were set.
class Clock : public Notifier {
 public:
  using NotifieeConst = NotifieeOf<Clock const>;
  static Model::Position<0, ClockNotifiee> kelEnd(Model::Rank<0>);

  Seconds nextDeadline() const { return heap_.empty() ? endOfTime : heap_.front().time; }

  // One pass: fires the timers that are due at `now`. An exception is reported.
  void fireDue(Seconds now);

 private:
  friend class ClockNotifiee;

  struct Armed {
    bool firesBefore(Armed const& other) const {
      return time < other.time || (time == other.time && serial < other.serial);
    }

    Seconds time;
    U64 serial;
    ClockNotifiee* timer;
  };

  void arm(ClockNotifiee& timer);
  void disarm(ClockNotifiee& timer);
  void settle(std::size_t index, Armed armed);
  void put(std::size_t index, Armed const& armed);

  std::vector<Armed> heap_;
  U64 nextSerial_ = 0;
  Seconds passTime_ = -endOfTime;
};

// A reactor on a clock that runs one handler of its owner:
//
//   using KelClock = Kel::Timer<&RuskSm::handleClock>;
//   KEL_INPUT(KelClock, clock);
//   ...
//   clock_.timeMinIs(Kel::now() + retryTime());
template <auto Handler>
class Timer;

template <class Owner, void (Owner::*Handler)()>
class Timer<Handler> : public Reactor<Owner, Clock const> {
 public:
  void onTime() override { (this->owner().*Handler)(); }
  void onRebound() override { onTime(); }
  void onFirstBound() override {}
};

}  // namespace Kel
