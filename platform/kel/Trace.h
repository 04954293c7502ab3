#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/kel/Sink.h"
#include "platform/kel/Text.h"

namespace Kel {

// A named stream of traces with the levels 0 to 9, all disabled at first.
class TraceFacility {
 public:
  static constexpr int levels = 10;

  // The facility of that name, created on first use.
  static TraceFacility& named(std::string_view name);

  explicit TraceFacility(std::string_view name) : name_(name) { updateReached(); }

  std::string_view name() const { return name_; }
  bool isEnabled(int level) const { return (enabledLevels_ >> level & 1) != 0 && on_; }
  void onIs(bool on) {
    on_ = on;
    updateReached();
  }
  void levelEnabledIs(int level, bool enabled);

  // Whether a trace point of the level goes on to `trace`: the one test that every point makes.
  bool isReached(int level) const { return (reachedLevels_ >> level & 1) != 0; }
  void updateReached();

 private:
  std::string name_;
  U32 enabledLevels_ = 0;
  U32 reachedLevels_ = 0;
  bool on_ = true;
};

// A source unit's way to a facility.
class TraceHandle {
 public:
  TraceHandle(std::string_view name, bool enableAllLevels);

  TraceFacility& facility() const { return *facility_; }

 private:
  TraceFacility* facility_;
};

struct TraceRecord {
  std::string_view facility;
  int level;
  std::string_view file;
  int line;
  std::string_view function;
  std::string_view text;
};

using TraceSink = Sink<TraceRecord>;

// While set, gets a line for every trace point that is reached, enabled or not.
extern std::ostream* coverageStream_;
void coverageStreamIs(std::ostream* stream);

void traceHelper(TraceFacility const& facility, std::string_view text, int level, bool enabled,
                 char const* file, int line, char const* function);

// Out of the way of the trace point's own code.
template <class... Pieces>
[[gnu::cold, gnu::noinline]] void trace(TraceFacility const& facility, int level, char const* file,
                                        int line, char const* function, Pieces... pieces) {
  traceHelper(facility, concat(pieces...), level, facility.isEnabled(level), file, line, function);
}

}  // namespace Kel

// A trace point. The pieces are evaluated only if the level is enabled. It writes through the
// `_defaultTraceHandle()` and under the `traceUnit` that are in scope.
#define TRACE(level, ...)                                                           \
  do {                                                                              \
    ::Kel::TraceFacility const& kelFacility = _defaultTraceHandle().facility();     \
    if (kelFacility.isReached(level)) [[unlikely]] {                                \
      ::Kel::trace(kelFacility, level, traceUnit, __LINE__, __func__, __VA_ARGS__); \
    }                                                                               \
  } while (false)

// The entry of an operation: its signature, then any pieces.
#define TRACE_ENTRY(...) TRACE(8, __PRETTY_FUNCTION__ __VA_OPT__(, ) __VA_ARGS__)
