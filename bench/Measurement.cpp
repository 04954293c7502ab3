#include "bench/Measurement.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <system_error>
#include <vector>

#include "platform/kel/Exception.h"
#include "platform/kel/Log.h"

namespace Bench {
namespace {

// Many short samples, so that one of them escapes the machine's other work.
constexpr int samplesPerRepeat = 8;
constexpr double secondsPerSample = 0.005;

class LeastTime : public benchmark::BenchmarkReporter {
 public:
  double secondsPerIteration() const { return seconds_; }

  bool ReportContext(Context const&) override { return true; }
  void ReportRuns(std::vector<Run> const& runs) override {
    for (Run const& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      seconds_ = std::fmin(seconds_, run.cpu_accumulated_time / double(run.iterations));
    }
  }

 private:
  double seconds_ = Reading::none;
};

}  // namespace

void Reading::merge(Reading const& sample) {
  if (sample.outcome != Outcome::measured) *this = sample;
  seconds = std::fmin(seconds, sample.seconds);
  elsewhereSeconds = std::fmin(elsewhereSeconds, sample.elsewhereSeconds);
  baselineSeconds = std::fmin(baselineSeconds, sample.baselineSeconds);
  if (!std::isnan(elsewhereSeconds)) seconds = elsewhereSeconds - baselineSeconds;
  allocations = std::fmax(allocations, sample.allocations);
  peakBytes = std::fmax(peakBytes, sample.peakBytes);
  figure = std::fmax(figure, sample.figure);
}

void Run::once(std::function<void()> const& work, double items) {
  std::size_t const resident = residentBytes();
  measure(Repetition::single, items, [&](benchmark::State& state) {
    for ([[maybe_unused]] auto const iteration : state) work();
  });
  reading_.merge({.peakBytes = double(peakResidentBytes() - resident) / items});
}

void Run::check(bool holds, std::string_view reason) {
  if (!holds) end(Reading::Outcome::failed, reason);
}

void Run::skip(std::string_view reason) { end(Reading::Outcome::skipped, reason); }

void Run::measure(Repetition repetition, double items,
                  std::function<void(benchmark::State&)> const& loop) {
  double allocated = 0;
  double iterations = 0;
  auto* const registered = benchmark::RegisterBenchmark("work", [&](benchmark::State& state) {
    std::size_t const before = allocations();
    loop(state);
    allocated += double(allocations() - before);
    iterations += double(state.iterations());
  });
  if (repetition == Repetition::single) {
    registered->Iterations(1);
  } else {
    registered->MinTime(secondsPerSample)->Repetitions(samplesPerRepeat);
  }
  LeastTime least;
  benchmark::RunSpecifiedBenchmarks(&least);
  benchmark::ClearRegisteredBenchmarks();
  reading_.merge({.seconds = least.secondsPerIteration() / items,
                  .allocations = allocated / iterations / items});
}

void Run::end(Reading::Outcome outcome, std::string_view reason) {
  reading_.outcome = outcome;
  reason.copy(reading_.reason.data(), reading_.reason.size() - 1);
  _exit(0);
}

Measurement::Measurement(std::string name, std::function<void(Run&)> body)
    : shared_(std::make_shared<Shared>(Shared{std::move(name), std::move(body)})) {}

void Measurement::runUpTo(int rounds) const {
  while (shared_->rounds < rounds && reading().outcome == Reading::Outcome::measured) {
    shared_->reading.merge(runRound());
    ++shared_->rounds;
  }
}

Reading Measurement::runRound() const {
  void* const page =
      mmap(nullptr, sizeof(Reading), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
  auto* const shared = new (page) Reading;
  pid_t const child = fork();
  if (child == 0) runBody(*shared);
  int status = 0;
  bool const completed = child > 0 && waitpid(child, &status, 0) == child && status == 0;
  Reading const reading =
      completed ? *shared : Reading{.outcome = Reading::Outcome::failed, .reason = {"crashed"}};
  munmap(page, sizeof(Reading));
  return reading;
}

void Measurement::runBody(Reading& reading) const {
  Run run(reading);
  Kel::LogSink const logs([](Kel::LogRecord const&) {});
  Kel::ExceptionSink const exceptions(
      [&](std::exception const& exception) { run.check(false, exception.what()); });
  Kel::guarded([&] { shared_->body(run); });
  _exit(0);
}

}  // namespace Bench
