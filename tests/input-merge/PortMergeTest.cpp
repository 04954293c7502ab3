/*
 * Runs the same port tests at three levels, the bridge, an instance and an MST instance, each
 * described by a path suffix and a cost attribute. The inputs give the port different costs, so
 * the merged cost tells which input is followed. The command line has precedence, the external
 * input takes over when the command line drops the port, and the merged port remains when both
 * have dropped it.
 */
#include "tests/input-merge/MergeTest.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The three places that have ports, each with one of its settings.
struct Level {
  char const* name;
  char const* port;
  char const* cost;

  // The name of each test instance is made with this operator, so a level's name may contain only
  // letters, digits and underscores.
  friend std::ostream& operator<<(std::ostream& out, Level const& level) {
    return out << level.name;
  }
};

class PortMergeTest : public MergeTest, public testing::WithParamInterface<Level> {
 protected:
  PortMergeTest() {
    // The parent instances have to exist in both inputs before a port can be added at the two
    // lower levels.
    addInstances("cli");
    addInstances("ext");
  }

  void addInstances(char const* input) {
    play(Kel::concat("add stp/input/config/", input, ".stpiConfig[Common]"));
    play(Kel::concat("add stp/input/config/", input, ".stpiConfig[Common].mstiConfig[Cist]"));
  }

  std::string port(char const* input) const {
    return Kel::concat("stp/input/config/", input, GetParam().port);
  }

  void addPort(char const* input, int cost) {
    play("add " + port(input));
    setCost(input, cost);
  }
  void setCost(char const* input, int cost) {
    play(Kel::concat("set ", port(input), GetParam().cost, " ", cost));
  }
  void expectCost(int cost) {
    play(Kel::concat("expect stp/config", GetParam().port, GetParam().cost, " ", cost));
  }
};

TEST_P(PortMergeTest, APortOutlivesItsInputEntryAndCanMoveToTheOtherInput) {
  startMerge();
  addPort("cli", 100);
  play("del " + port("cli"));
  expectCost(100);
  addPort("ext", 200);
  play("del " + port("ext"));
  expectCost(200);
  // The new entry brings its own cost of 0, which replaces the 200 left over from the external
  // input.
  play("add " + port("cli"));
  expectCost(0);
}

TEST_P(PortMergeTest, TheCommandLineWinsAPortAndHandsItBack) {
  startMerge();
  traceLevelsIs({2});
  addPort("ext", 200);
  addPort("cli", 100);
  EXPECT_THAT(takeTraces(), ElementsAre(HasSubstr("is in both inputs")));
  // 201 is held back while the command line has the port and arrives with the deletion, without
  // another write.
  setCost("ext", 201);
  expectCost(100);

  play("del " + port("cli"));
  expectCost(201);
  setCost("ext", 202);
  expectCost(202);
}

TEST_P(PortMergeTest, TheExternalInputNeverDisturbsAPortOfTheCommandLine) {
  addPort("cli", 100);
  addPort("ext", 200);
  startMerge();
  expectCost(100);

  traceLevelsIs({2});
  play("del " + port("ext"));
  addPort("ext", 201);
  // Exactly one trace is expected: adding the port reports the clash, deleting it reports nothing.
  EXPECT_THAT(takeTraces(), ElementsAre(HasSubstr("is in both inputs")));
  expectCost(100);
  setCost("cli", 101);
  expectCost(101);
}

TEST_P(PortMergeTest, OnlyTheBoundExternalInputIsFollowed) {
  addPort("ext", 200);
  startMerge();
  play("add stp/input/config/next type=Stp::Input::ExternalConfig");
  addInstances("next");
  addPort("next", 300);

  merge->inSecondaryIs(entity<Stp::Input::ExternalConfig>("stp/input/config/next"));
  setCost("ext", 201);
  expectCost(300);
  setCost("next", 301);
  merge->inSecondaryIs(nullptr);
  setCost("next", 302);
  expectCost(301);
}

TEST_P(PortMergeTest, AMachineThatIsSwitchedOffOrGoneWritesNothing) {
  addPort("ext", 200);
  startMerge();
  // 201 is written while the machine is off, 202 while it is on and 203 after it is gone, so 202
  // has to be the last cost that arrives.
  merge->hasNotificationActiveIs(false);
  setCost("ext", 201);
  expectCost(200);
  merge->hasNotificationActiveIs(true);
  setCost("ext", 202);
  merge = nullptr;
  setCost("ext", 203);
  expectCost(202);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PortMergeTest,
    testing::Values(Level{"bridge", ".portConfig[eth1]", ".extPathCost"},
                    Level{"instance", ".stpiConfig[Common].stpiPortConfig[eth1]", ".extPathCost"},
                    Level{"mstInstance",
                          ".stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth1]",
                          ".intPathCost"}),
    testing::PrintToStringParamName());

TEST_F(MergeTest, APortEntryThatIsReplacedInPlaceIsRefused) {
  cli->portConfigIs("eth1")->extPathCostIs(100);
  startMerge();
  cli->portConfigPut(Kel::make<Stp::Input::PortConfig>("eth1"));
  // The refusal shows up as a recorded exception, and the merged port keeps the 100 of the
  // replaced entry.
  EXPECT_THAT(takeExceptions(), ElementsAre(HasSubstr("attribute _source has a different value")));
  EXPECT_EQ(merged->portConfig("eth1")->extPathCost(), 100);
}

}  // namespace
