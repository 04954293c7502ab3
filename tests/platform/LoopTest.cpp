/*
 * Checks the activity loop: the order in which timers fire, the service of readable files, what
 * happens when a callback throws or destroys a watcher, and the slicing of long work. Callbacks
 * note events with their time in milliseconds, and a run returns what was noted, so a test reads
 * as a timetable. Time is simulated except in one test; the loop is a shared object, so the
 * fixture's destructor switches it back.
 */
#include <gmock/gmock.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <map>
#include <random>

#include "platform/backlog/CodefBase.h"
#include "platform/kel/ActivityManager.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Binds itself to the loop's clock when made, but has nothing to do until a deadline is set with
// timeMinIs.
struct Timer : Kel::Clock::NotifieeConst {
  explicit Timer(std::function<void()> action) : action(std::move(action)) {
    notifierIs(Kel::activityManager()->clock());
  }
  void onTime() override { action(); }

  std::function<void()> action;
};

// A file that is readable from `signal` to `drain`.
struct Signal {
  ~Signal() { close(file); }
  // Adds to the counter of the eventfd, which is readable while the counter is not zero; the read
  // in drain sets it back to zero. The file does not block, so draining it twice does no harm.
  void signal() const { eventfd_write(file, 1); }
  void drain() const {
    eventfd_t count = 0;
    eventfd_read(file, &count);
  }

  int const file = eventfd(0, EFD_NONBLOCK);
};

struct LoopTest : testing::Test {
  ~LoopTest() override { loop.isSimulatedIs(true); }

  // Notes the event with the milliseconds since the test began.
  void note(std::string_view event) {
    // Rounded, because a sum of fractional steps may lie just beside the whole millisecond.
    events.push_back(Kel::concat(event, '@', std::lround((Kel::now() - start) * 1000)));
  }
  // The view is kept, not the text, so the event must outlive the function; the tests pass
  // literals.
  std::function<void()> noting(std::string_view event) {
    return [this, event] { note(event); };
  }
  // Hands over the events and leaves the list empty, so the next call returns just its own.
  std::vector<std::string> runFor(Kel::Seconds duration) {
    loop.runFor(duration);
    return std::exchange(events, {});
  }

  Kel::ActivityManager& loop = *Kel::activityManager();
  Kel::Seconds const start = Kel::now();
  std::vector<std::string> events;
  Kel::ExceptionSink const sink{[this](std::exception const& error) { note(error.what()); }};
};

TEST_F(LoopTest, TimersFireOnceInTheOrderOfTheirDeadlinesAndThenOfTheirSetting) {
  // Not seeded, so every run draws the same sequence.
  std::mt19937 random;
  std::vector<int> fired;
  std::vector<Kel::Ptr<Timer>> timers(500);
  std::map<int, std::pair<Kel::Seconds, int>>
      armed;  // By timer: the deadline, and when it was set.
  for (int step = 0; step < 5000; ++step) {
    int const i = static_cast<int>(random() % timers.size());
    // One time in ten an existing timer is replaced, and the deadline of the destroyed one must
    // not fire.
    if (!timers[i] || random() % 10 == 0)
      timers[i] = Kel::make<Timer>([&, i] { fired.push_back(i); });
    // About a quarter of the settings disarm the timer. The rest fall on 100 whole seconds, so
    // that many of the 500 timers share a deadline.
    timers[i]->timeMinIs(random() % 4 == 0 ? Kel::endOfTime : start + double(random() % 100));
    // A later setting replaces the earlier one, and its step breaks ties: two timers due at 40 s,
    // set in steps 7 and 3, fire in the order 3, 7.
    armed[i] = {timers[i]->timeMin(), step};
  }
  std::vector<int> expected;
  for (auto const& [i, setting] : armed) {
    if (setting.first != Kel::endOfTime) expected.push_back(i);
  }
  std::sort(expected.begin(), expected.end(), [&](int a, int b) { return armed[a] < armed[b]; });
  runFor(200);
  EXPECT_EQ(fired, expected);
}

// Ten steps of 0.1 can add up to slightly less than 1 in floating point; the timer must still fire
// in the tenth and not a step later.
TEST_F(LoopTest, ATimerFiresAtItsDeadlineThoughTheStepsToItAreRounded) {
  Timer timer(noting("timer"));
  timer.timeMinIs(start + 1);
  for (int step = 0; step < 9; ++step) EXPECT_THAT(runFor(0.1), IsEmpty());
  EXPECT_THAT(runFor(0.1), ElementsAre("timer@1000"));
  EXPECT_EQ(timer.timeMin(), Kel::endOfTime);
}

TEST_F(LoopTest, ATimerMayDeleteItselfOrOneThatIsDueOrThrow) {
  Kel::Ptr<Timer> first;
  auto second = Kel::make<Timer>(noting("second"));
  Timer third([] { throw Kel::Exception("thrown"); });
  Timer fourth(noting("fourth"));
  // Destroys its own timer and the second one, due at the same moment, which therefore does not
  // fire. The exception of the third goes to the sink, and the fourth still gets its turn.
  first = Kel::make<Timer>([&] {
    first = second = nullptr;
    note("first");
  });
  for (Timer* timer : {first.get(), second.get(), &third, &fourth}) timer->timeMinIs(start + 1);
  EXPECT_THAT(runFor(2), ElementsAre("first@1000", "thrown@1000", "fourth@1000"));
}

TEST_F(LoopTest, ADeadlineSetDuringAPassWaitsForTheNext) {
  Signal signal;
  Timer fromFile(noting("fromFile"));
  Timer fromTimer(noting("fromTimer"));
  // Gives fromTimer a deadline earlier than that of due, which is still waiting in this pass. It
  // must nevertheless not fire before the next pass.
  Timer setter([&] { fromTimer.timeMinIs(start - 10); });
  Timer due(noting("due"));
  Kel::FileWatcher const watcher(signal.file, [&] {
    signal.drain();
    fromFile.timeMinIs(start);
  });
  signal.signal();
  setter.timeMinIs(start - 2);
  due.timeMinIs(start - 1);
  EXPECT_THAT(runFor(0), ElementsAre("due@0"));
  // Both deadlines were set during the first pass, one by a timer and one by a file. Their order
  // among themselves is left open.
  EXPECT_THAT(runFor(0), testing::UnorderedElementsAre("fromFile@0", "fromTimer@0"));
}

TEST_F(LoopTest, ARetryWithoutDelayStarvesNeitherTimersNorFilesNorTheClock) {
  Signal signal;
  // Due again as soon as it has fired, so a loop that ran timers until none was due would not get
  // past it. Later must still fire at 5 ms, and the file that it signals must be served.
  Timer retry([&] { retry.timeMinIs(start); });
  Timer later([&] { signal.signal(); });
  Kel::FileWatcher const watcher(signal.file, [&] {
    signal.drain();
    note("file");
  });
  retry.timeMinIs(start);
  later.timeMinIs(start + 0.005);
  EXPECT_THAT(runFor(0.01), ElementsAre("file@5"));
}

TEST_F(LoopTest, AFileIsServedOnEveryPassWhileItIsReadableAndWatched) {
  Signal signal;
  std::optional<Kel::FileWatcher> watcher;
  // Throws without draining, so the file stays readable and the same report comes on the next pass
  // too.
  watcher.emplace(signal.file, [] { throw Kel::Exception("unread"); });
  EXPECT_THAT(runFor(0), IsEmpty());
  signal.signal();
  EXPECT_THAT(runFor(0), ElementsAre("unread@0"));
  EXPECT_THAT(runFor(0), ElementsAre("unread@0"));
  watcher.reset();
  EXPECT_THAT(runFor(0), IsEmpty());
  EXPECT_THROW(Kel::FileWatcher(-1, [] {}), std::system_error);
}

TEST_F(LoopTest, AFileWatcherMayDestroyItselfAndOneThatIsReady) {
  std::array<Signal, 2> signals;
  std::array<std::optional<Kel::FileWatcher>, 2> watchers;
  for (int i = 0; i < 2; ++i) {
    signals[i].signal();
    // Whichever watcher is served first destroys both, so one event is noted. The closure reads
    // its own string after that, and must therefore live until its call has ended.
    watchers[i].emplace(signals[i].file, [&, onHeap = std::string(20, 'x')] {
      for (auto& watcher : watchers) watcher.reset();
      note(onHeap.substr(0, 1));
    });
  }
  EXPECT_THAT(runFor(0), ElementsAre("x@0"));
}

// Nothing here bounds a delay from above, so a busy machine cannot fail the test.
TEST_F(LoopTest, InRealTimeTheLoopSleepsUntilATimerOrAFileIsDue) {
  // Moves simulated time far ahead first: real time has to go on from there and not jump back.
  loop.simulatedTimeInc(1e6);
  loop.isSimulatedIs(false);
  Kel::Seconds const begin = Kel::now();
  EXPECT_GE(begin, start + 1e6 - 1e-6);

  Kel::Seconds firedAt = 0;
  Timer timer([&] { firedAt = Kel::now(); });
  timer.timeMinIs(begin + 0.01);
  int const file = timerfd_create(CLOCK_MONOTONIC, 0);
  itimerspec const soon{.it_interval = {}, .it_value = {.tv_sec = 0, .tv_nsec = 20'000'000}};
  timerfd_settime(file, 0, &soon, nullptr);
  std::optional<Kel::FileWatcher> watcher;
  watcher.emplace(file, [&] { watcher.reset(); });

  std::clock_t const processorTime = std::clock();
  loop.runFor(0.1);
  // Processor time, not elapsed time: a loop that polled without sleeping would use up most of the
  // 0.1 s.
  EXPECT_LT(double(std::clock() - processorTime) / CLOCKS_PER_SEC, 0.03);
  EXPECT_GE(Kel::now(), begin + 0.1);
  EXPECT_GE(firedAt, begin + 0.01);
  // Destroyed by its own callback, which shows that the file was served after its 20 ms.
  EXPECT_FALSE(watcher);
  close(file);
}

// Every item takes 2 ms.
class Backlog : public Morv::CodefBase {
 public:
  explicit Backlog(LoopTest& test) : CodefBase(Kel::activityManager()->clock()), test_(test) {}

  void add(U64 count) {
    items_ += count;
    timeMinIs(Kel::now() + 1);
  }

  U64 backlogSize() const override { return items_; }
  // Works until the quantum is over or nothing is left, and returns the number of items done. The
  // time is checked before an item, so the last one may run past the end. Each item advances the
  // simulated clock, as real work would.
  U64 processBacklog(Kel::Seconds const& startTime) override {
    // Cleared as it is read, so one run fails and the retry succeeds.
    if (std::exchange(fails, false)) throw Kel::Exception("failed");
    U64 done = 0;
    for (; items_ > 0 && Kel::now() < startTime + backlogQuantum(); --items_, ++done) {
      test_.loop.simulatedTimeInc(0.002);
    }
    test_.note(Kel::concat(done, " done"));
    return done;
  }

  bool fails = false;

 private:
  LoopTest& test_;
  U64 items_ = 0;
};

TEST_F(LoopTest, ABacklogIsWorkedOffInSlicesWithTheLoopRunningBetweenThem) {
  auto const backlog = Kel::make<Backlog>(*this);
  Timer timer(noting("timer"));
  timer.timeMinIs(start + 1.008);
  backlog->add(7);
  // Seven items go in slices of 3, 3 and 1. The timer is due at 1008, in the middle of the second
  // slice (1006 to 1012), and so fires at 1012, before the third. Of the three slices, two stopped
  // with items left.
  EXPECT_THAT(runFor(10), ElementsAre("3 done@1006", "3 done@1012", "timer@1012", "1 done@1014"));
  EXPECT_EQ(backlog->updatesProcessed(), 7);
  EXPECT_EQ(backlog->dispatchCount(), 3);
  EXPECT_EQ(backlog->yieldBeforeFinishingCount(), 2);
  EXPECT_NEAR(backlog->timeUsed(), 0.014, 1e-6);
}

TEST_F(LoopTest, ABacklogRunThatThrowsIsReportedAndRetriedAfterAPause) {
  auto const backlog = Kel::make<Backlog>(*this);
  backlog->fails = true;
  backlog->add(1);
  // The failed run at 1000 is tried again a second later, and the item then takes its 2 ms.
  EXPECT_THAT(runFor(10), ElementsAre("failed@1000", "1 done@2002"));
}

}  // namespace
