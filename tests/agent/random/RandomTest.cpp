// Drives the whole agent through random changes. A long run, best in a Release build:
//
//   VELLOC_SEED=1000 VELLOC_CHANGES=1000000 bin/agent-tests --gtest_filter='*RandomTest*/0'
//
// A seed stands for one trial, and a run takes one seed after the other until it has made enough
// changes. A failure names its seed and prints a short scenario that replays it in velloc-host.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/agent/random/Trial.h"

namespace RandomTest {
namespace {

// Turns each seed into a list of changes, plays it through Trial::run and stops at the first
// broken rule, which goes through Trial::shrink before it is reported. One Coverage is handed to
// every trial of a test and gathers the rules checked per mode and the kinds of change played.
// Once the trials have passed, a run of at least the usual length must also show that this record
// is complete.
constexpr std::size_t trialLength = 400;
constexpr U32 usualChanges = 10000;

U32 fromEnvironment(char const* name, U32 otherwise) {
  char const* const text = std::getenv(name);
  return text ? Kel::valueFromStrep<U32>(text) : otherwise;
}

std::vector<Change> changesOf(U32 seed) {
  ChangeSource source(seed);
  // The setup counts towards the 400: if it yields 30 changes, 370 random ones follow.
  std::vector<Change> changes = source.setUp();
  while (changes.size() < trialLength) changes.push_back(source.next());
  return changes;
}

// Rules that are never reached cannot fail, and a mistyped change is never accepted.
void expectThorough(Coverage const& coverage) {
  // Rules are looked up by mode and wording, so rewording one in Rules.cpp means rewording it
  // here.
  auto const expectChecked = [&](Stp::Version mode, std::string_view rule) {
    EXPECT_TRUE(coverage.checked.contains({mode, rule}))
        << Kel::concat("Never checked in ", mode, " that ", rule);
  };
  for (Stp::Version const mode : Rules::modes) {
    expectChecked(mode, "an active VLAN is on its topology");
    expectChecked(mode, "the port entries are the reported ports");
    expectChecked(mode, "a restart changes nothing");
  }
  expectChecked(Stp::mstp_, "a restart gives the engine the same ports");
  expectChecked(Stp::rapidPvstp_, "a restart gives the engine the same ports");
  // Rules::expectMapping yields this rule in mstp alone, where a secondary's instance differs from
  // its primary's.
  expectChecked(Stp::mstp_, "a mismatched secondary is not mapped");
  expectChecked(Stp::mstp_, "a port follows the engine");
  expectChecked(Stp::mstp_, "the border membership is that of the active VLANs");
  expectChecked(Stp::rapidPvstp_, "a VLAN waits at the limit");
  expectChecked(Stp::rapidPvstp_, "a port follows its primary VLAN");
  expectChecked(Stp::backup_, "the other side of a pair blocks");
  expectChecked(Stp::backup_, "port mode 1 forwards");
  expectChecked(Stp::backup_, "of pairs that block each other one port forwards");
  expectChecked(Stp::backup_, "a cycle keeps the port that forwards");
  expectChecked(Stp::backup_, "a pair's status names the side that forwards");
  // Rules::expectPortSettings does not look at the mode, so asking for its two rules in one mode
  // is enough.
  expectChecked(Stp::rstp_, "a port of the command line has its settings");
  expectChecked(Stp::rstp_, "a port of the external input alone has its settings");
  expectChecked(Stp::backup_, "a hitless start completes its update stage");
  expectChecked(Stp::mstp_, "a hitless start completes its update stage");
  expectChecked(Stp::backup_, "a primary that comes back waits for its delay");
  expectChecked(Stp::backup_, "no pair in force forwards on both sides after a line");
  expectChecked(Stp::backup_, Rules::writeRule);
  expectChecked(Stp::backup_, "the mode is published at once");
  expectChecked(Stp::rapidPvstp_, "a primary that a secondary follows has its tree");
  expectChecked(Stp::rapidPvstp_, "a hitless start completes its update stage");

  for (ChangeKind const& kind : ChangeSource::kinds()) {
    // Kinds are found by address, so kinds() must refer to the same storage at each call.
    EXPECT_TRUE(coverage.played.contains(&kind)) << "Never played: " << kind.pattern;
  }
}

class RandomTest : public testing::TestWithParam<U32> {};

TEST_P(RandomTest, TheAgentKeepsTheRules) {
  U32 const wantedChanges = fromEnvironment("VELLOC_CHANGES", usualChanges);
  Coverage coverage;
  // The count is tested between trials, so the last one may overshoot. Only Trial::run can raise
  // it here, and with 0 wanted no trial runs.
  for (U32 seed = fromEnvironment("VELLOC_SEED", GetParam()); coverage.changes < wantedChanges;
       ++seed) {
    std::vector<Change> const changes = changesOf(seed);
    if (auto const found = Trial::run(changes, coverage)) {
      Violation const violation = Trial::shrink(changes, *found);
      FAIL() << "Seed " << seed << " breaks the rule that " << violation.rule << ":\n"
             << violation.scenario;
    }
  }
  // A shorter run may miss rules by chance, so it is not held to this.
  if (wantedChanges >= usualChanges) expectThorough(coverage);
}

// If a trial adds 400 changes, the usual 10000 take 25 seeds, 1 to 25, so the four ranges stay
// apart. With VELLOC_SEED set, all four start at that same seed.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomTest, testing::Values(1, 101, 201, 301));

}  // namespace
}  // namespace RandomTest
