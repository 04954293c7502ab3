#pragma once

#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "host/Switch.h"
#include "tests/agent/random/Changes.h"
#include "tests/agent/random/Rules.h"
#include "tests/agent/random/WriteWatch.h"

namespace RandomTest {

// What trials have done, to show that they have had something to check.
struct Coverage {
  U64 changes = 0;  // Those that applied, not counting rests.
  std::map<ChangeKind const*, U64> played;
  std::map<std::pair<Stp::Version, std::string_view>, U64> checked;
};

struct Violation {
  std::string rule;
  std::string scenario;  // Replays it in velloc-host.
};

// One life of a switch: plays changes on it, and holds the agent to the rules after every line,
// when it is at rest, and at every write of a port's state.
class Trial {
 public:
  // Ends at the first violation.
  static std::optional<Violation> run(std::span<Change const> changes, Coverage& coverage);

  // The same rule broken by as few of the changes as it can find.
  static Violation shrink(std::vector<Change> changes, Violation violation);

 private:
  explicit Trial(Coverage& coverage);

  void play(Change const& change);
  bool playLines(std::string const& lines);
  void check(Expectations const& expectations);
  void checkRestart();
  void fail(std::string_view rule, std::string_view detail);
  void checkWrite(Bridging::Topology::TopoConfig const& topology,
                  Bridging::Topology::TopoPortConfig const& port);
  std::map<std::string, std::string> topologyConfig();
  std::map<std::string, std::string> enginePortSettings();
  std::map<std::string, std::string> shown(std::string_view path);

  Coverage& coverage_;
  std::string scenario_;
  std::optional<Violation> violation_;
  std::ostream nowhere_{nullptr};
  Host::Switch host_{nowhere_};
  Kel::ExceptionSink exceptionSink_;
  Rules rules_{host_};
  Kel::Ptr<WriteWatch> writes_;
};

}  // namespace RandomTest
