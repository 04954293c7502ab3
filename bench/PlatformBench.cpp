#include <algorithm>
#include <deque>
#include <random>

#include "agent/common/Trace.h"
#include "bench/Ratio.h"
#include "platform/bridging/Topology.h"
#include "platform/kel/ActivityManager.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::Topology::PortState;
using Bridging::Topology::TopoPortConfig;
using Bridging::Topology::TopoStatus;

constexpr int many = 200'000;

struct Watcher : TopoPortConfig::NotifieeConst {
  void onFdbFlush() override { ++calls; }

  U32 calls = 0;
};

Kel::Ptr<TopoPortConfig> newPort() {
  return TopoPortConfig::TopoPortConfigIs(Quarn::IntfId("eth1"), 1, PortState::blocking);
}

Bench::Measurement const setter("setter", [](Bench::Run& run) {
  auto const port = newPort();
  auto const watcher = Kel::make<Watcher>();
  watcher->notifierIs(port);
  run.repeat([&] { port->fdbFlushInc(1); });
  run.check(watcher->calls == port->fdbFlush(), "the watcher missed a change");
});

[[gnu::always_inline]] inline void traceAbout(Kel::String const& name) {
  TRACE(2, "topology ", name, " has changed");
  benchmark::ClobberMemory();
}

Bench::Measurement const disabledTrace("trace point", [](Bench::Run& run) {
  Kel::String const name = "Vl10";
  run.repeat([&] { traceAbout(name), traceAbout(name), traceAbout(name), traceAbout(name); }, 4);
});

// Timers with random deadlines, all armed, and some of them picked at random to work on.
class Timers {
 public:
  static constexpr int picked = 2'000;

  Timers() : timers_(many) {
    for (Kel::Clock::NotifieeConst& timer : timers_) {
      timer.notifierIs(Kel::activityManager()->clock());
      timer.timeMinIs(deadline());
    }
  }

  void pick() {
    picks_.clear();
    for (std::size_t i = 0, start = random_(); i < picked; ++i) {
      constexpr std::size_t stride = 7919;  // Prime, so that no timer is picked twice.
      picks_.emplace_back(&timers_[(start + i * stride) % many], deadline());
    }
  }

  void arm() const {
    for (auto const& [timer, time] : picks_) timer->timeMinIs(time);
  }

  void disarm() const {
    for (auto const& [timer, time] : picks_) timer->timeMinIs(Kel::endOfTime);
  }

 private:
  Kel::Seconds deadline() { return std::uniform_real_distribution<>(1, 1000)(random_); }

  std::mt19937 random_;
  std::deque<Kel::Clock::NotifieeConst> timers_;
  std::vector<std::pair<Kel::ClockNotifiee*, Kel::Seconds>> picks_;
};

Bench::Measurement timerWork(void (Timers::*work)() const, bool disarmedFirst = false) {
  return {"timers", [=](Bench::Run& run) {
            Timers timers;
            for (int sample = 0; sample < 10; ++sample) {
              timers.pick();
              if (disarmedFirst) timers.disarm();
              run.once([&] { (timers.*work)(); }, Timers::picked);
              timers.arm();
            }
          }};
}

// The next two spread the same items over one object or over ten. Both ways touch as much memory,
// so the ratio is near 1 for linear work on any cache, and 10 for quadratic work.
constexpr double linear = 1.5;

Bench::Measurement emptying(int objects) {
  return {Kel::concat("in ", objects, " collections"), [objects](Bench::Run& run) {
            std::vector<Kel::Ptr<TopoStatus>> topologies(objects);
            for (auto& topology : topologies) topology = TopoStatus::TopoStatusIs("Cist");
            for (int i = 0; i < many; ++i) {
              topologies[i % objects]->topoPortStatusIs(Quarn::IntfId(Kel::concat("eth", i)));
            }
            auto const emptyAll = [&] {
              for (auto const& topology : topologies) topology->topoPortStatusDelAll();
            };
            run.once(emptyAll, many);
            run.check(topologies.front()->topoPortStatus().empty(), "entries are left");
          }};
}

Bench::Measurement droppingWatchers(int objects) {
  return {Kel::concat("of ", objects, " objects"), [objects](Bench::Run& run) {
            std::vector<Kel::Ptr<TopoPortConfig>> ports(objects);
            std::generate(ports.begin(), ports.end(), newPort);
            std::vector<Kel::Ptr<Watcher>> watchers(many);
            for (int i = 0; i < many; ++i) {
              watchers[i] = Kel::make<Watcher>();
              watchers[i]->notifierIs(ports[i % objects]);
            }
            std::shuffle(watchers.begin(), watchers.end(), std::mt19937());
            run.once([&] { watchers.clear(); }, many);
            run.check(!ports.front()->hasNotifiees(), "watchers are left");
          }};
}

using Bench::lookUp;
using Bench::timeRatio;

Bench::Rows const rows(
    "platform",
    {
        timeRatio("a setter with one watcher", setter, lookUp(), 1),
        Bench::noAllocation("a setter with one watcher", setter),
        timeRatio("a disabled trace point", disabledTrace, lookUp(), 0.1),
        timeRatio("arming a timer among 200,000", timerWork(&Timers::arm, true), lookUp(), 10),
        timeRatio("moving a timer among 200,000", timerWork(&Timers::arm), lookUp(), 10),
        timeRatio("disarming a timer among 200,000", timerWork(&Timers::disarm), lookUp(), 10),
        timeRatio("emptying a collection of 200,000", emptying(1), emptying(10), linear),
        timeRatio("dropping one object's 200,000 watchers", droppingWatchers(1),
                  droppingWatchers(10), linear),
    });

}  // namespace
}  // namespace Stp::VellocAgent
