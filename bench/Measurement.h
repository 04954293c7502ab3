#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "bench/Memory.h"

namespace Bench {

// What a measurement found: the least time of all its samples, and the most of everything else.
struct Reading {
  enum class Outcome { measured, skipped, failed };

  static constexpr double none = std::numeric_limits<double>::quiet_NaN();

  void merge(Reading const& sample);

  Outcome outcome = Outcome::measured;
  std::array<char, 200> reason{};  // Why it is skipped or has failed.
  double seconds = none;           // Processor time per item, the kernel's share included.
  double allocations = none;       // Per item.
  double peakBytes = none;         // The growth of resident memory at its peak, per item.
  double figure = none;
  // Work done by other processes: the least time of each, per item, of the process that did it
  // and of the same process without it; `seconds` is their difference.
  double elsewhereSeconds = none;
  double baselineSeconds = none;
};

// One round of a measurement. Only the work that is passed to `repeat` or `once` is measured.
class Run {
 public:
  // Short work that can be done again and again; each call of it handles that many items.
  template <class Work>
  void repeat(Work work, double items = 1) {
    measure(Repetition::many, items, [&](benchmark::State& state) {
      for ([[maybe_unused]] auto const iteration : state) work();
    });
  }

  // Work that uses its set-up up. Called again after a new set-up, it takes another sample.
  void once(std::function<void()> const& work, double items = 1);

  // A result that is neither a time, nor a count of allocations, nor a peak of memory.
  void figureIs(double figure) { reading_.figure = figure; }

  // The time and peak memory of work that other processes did, for that many items: the time of
  // a process that did it, that of the same process without it, and the difference of their peaks.
  // The times are compared as the least of all rounds, so that a busy spell in either process
  // cannot make the work look cheaper than it is. The difference replaces any time measured here:
  // a measurement that calls this measures nothing in its own process.
  void elsewhereIs(double seconds, double baselineSeconds, double peakBytes, double items) {
    reading_.merge({.peakBytes = peakBytes / items,
                    .elsewhereSeconds = seconds / items,
                    .baselineSeconds = baselineSeconds / items});
  }

  // Ends the measurement as failed unless the work has done what it should.
  void check(bool holds, std::string_view reason);

  // Ends the measurement because this machine cannot make it.
  [[noreturn]] void skip(std::string_view reason);

 private:
  friend class Measurement;

  enum class Repetition { single, many };

  explicit Run(Reading& reading) : reading_(reading) {}

  void measure(Repetition repetition, double items,
               std::function<void(benchmark::State&)> const& loop);
  [[noreturn]] void end(Reading::Outcome outcome, std::string_view reason);

  Reading& reading_;
};

// Something to measure. Every round runs in a process of its own, so it finds a fresh heap, loop
// and database and may change anything, its namespaces included. Log messages are dropped; an
// exception that nobody takes fails it. Copies share one reading, so rows can share a measurement.
class Measurement {
 public:
  // The name says what it is where it serves as a yardstick.
  Measurement(std::string name, std::function<void(Run&)> body);

  std::string const& name() const { return shared_->name; }
  Reading const& reading() const { return shared_->reading; }

  // Runs as many more rounds as it takes to have run that many.
  void runUpTo(int rounds) const;

 private:
  struct Shared {
    std::string name;
    std::function<void(Run&)> body;
    Reading reading{};
    int rounds = 0;
  };

  Reading runRound() const;
  [[noreturn]] void runBody(Reading& reading) const;

  std::shared_ptr<Shared> shared_;
};

}  // namespace Bench
