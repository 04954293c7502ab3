#pragma once

// Random changes of everything around the agent, as scenario lines, in a world so small that they
// keep colliding: four VLANs, five interfaces and the CPU port.

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kel/Types.h"

namespace RandomTest {

struct ChangeKind {
  enum class Then { nothing, check, checkAndRestart };

  U32 weight;

  // Scenario lines. Of `{a|b}` one alternative is taken, and `$x` is one random value throughout.
  // A line that does not apply, because its entry is missing say, is refused and left out.
  std::string_view pattern;
  Then then = Then::nothing;
};

struct Change {
  ChangeKind const* kind;
  std::string lines;
};

// A seed gives the same changes on every machine. It also leaves some kinds of change out, so that
// the others get to build on each other.
class ChangeSource {
 public:
  static std::span<ChangeKind const> kinds();

  explicit ChangeSource(U32 seed);

  // A populated switch in some mode, with the agent stopped.
  std::vector<Change> setUp();
  Change next();

 private:
  std::string expanded(std::string_view pattern);
  std::string_view oneOf(std::string_view alternatives);

  std::mt19937 random_;
  std::vector<ChangeKind const*> lots_;  // Each kind as often as its weight says.
};

}  // namespace RandomTest
