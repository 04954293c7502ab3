#include "agent/RuskSm.h"

#include "platform/kel/ActivityManager.h"
#include "tests/support/SwitchTest.h"

namespace {

using namespace Stp::VellocAgent;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char const* notDone = "Velloc config init is not done yet!";

// The machine alone: the test sets the flags and writes both sides of the topologies.
struct RuskSmTest : SwitchTest {
  RuskSmTest() {
    state->bootStagesHelperIs(
        AgentBase::StagesHelper::StagesHelperIs(bootStageClass, nullptr, nullptr, stages, nullptr));
    traceLevelsIs({2});
  }

  Lines tracesDuring(Kel::Seconds duration) {
    host.advance(duration);
    return takeTraces();
  }

  Kel::Ptr<Stage::AgentConfig> stages = Kel::make<Stage::AgentConfig>("stages");
  Kel::Ptr<RuskState> state = Kel::make<RuskState>("");
  Kel::Ptr<RuskSm> machine =
      RuskSm::RuskSmIs(state, entity<Bridging::Topology::Config>("bridging/topology/config"),
                       entity<Bridging::Topology::Status>("bridging/topology/status"),
                       Kel::activityManager()->clock());
};

TEST_F(RuskSmTest, TheCreateStageWaitsForTheTopologiesWithoutATimer) {
  state->ruskInTopoConfigCreateIs(true);
  EXPECT_THAT(tracesDuring(10), ElementsAre("Velloc config create is not done yet!"));
  EXPECT_FALSE(stages->complete(topoConfigCreateStage));

  state->topoConfigCreatedIs(true);
  EXPECT_TRUE(stages->complete(topoConfigCreateStage));
  EXPECT_FALSE(state->ruskInTopoConfigCreate());
}

TEST_F(RuskSmTest, AStageWhoseWorkIsDoneCompletesAsItBeginsAndNotBefore) {
  state->topoConfigCreatedIs(true);
  state->topoConfigUpdatedIs(true);
  machine->handleClock();
  EXPECT_TRUE(stages->complete().empty());

  state->ruskInTopoConfigCreateIs(true);
  EXPECT_TRUE(stages->complete(topoConfigCreateStage));
  EXPECT_FALSE(stages->complete(topoConfigUpdateStage));
  state->ruskInTopoConfigUpdateIs(true);
  EXPECT_TRUE(stages->complete(topoConfigUpdateStage));
  EXPECT_THAT(tracesDuring(10), IsEmpty());
}

TEST_F(RuskSmTest, TheUpdateStageRetriesEverySecondUntilEveryReportedPortForwards) {
  play("add bridging/topology/status.topoStatus[A]");
  state->topoConfigCreatedIs(true);
  state->ruskInTopoConfigUpdateIs(true);
  EXPECT_THAT(tracesDuring(1.5), ElementsAre(notDone, notDone));

  // The end of the backlog checks at once, and leaves the timer as it is.
  state->topoConfigUpdatedIs(true);
  EXPECT_THAT(tracesDuring(0.4), ElementsAre("Missing topoConfig for A"));
  EXPECT_THAT(tracesDuring(0.2), ElementsAre("Missing topoConfig for A", notDone));

  std::pair<char const*, char const*> const steps[] = {
      {R"(add bridging/topology/config.topoConfig[A] nonce=9 defaultState=blocking
          add bridging/topology/config.topoConfig[A].topoPortConfig[eth2] nonce=9 state=forwarding)",
       "Number of topoPortStatus and topoPortConfigs don't match  for topo A"},
      {"add bridging/topology/status.topoStatus[A].topoPortStatus[eth1]",
       "Missing topoPortConfig for eth1 in topo A"},
      {R"(del bridging/topology/config.topoConfig[A].topoPortConfig[eth2]
          add bridging/topology/config.topoConfig[A].topoPortConfig[eth1] nonce=9 state=learning)",
       "topoPortConfig for eth1 in state learning"},
  };
  for (auto const& [change, mismatch] : steps) {
    play(change);
    EXPECT_THAT(tracesDuring(1), ElementsAre(mismatch, notDone));
  }
  EXPECT_EQ(tracesDuring(1000).size(), 2000);

  play(R"(
    add bridging/topology/config.topoConfig[Unreported] nonce=1 defaultState=blocking
    set bridging/topology/config.topoConfig[A].topoPortConfig[eth1].state forwarding
    advance 0.5)");
  EXPECT_FALSE(stages->complete(topoConfigUpdateStage));
  EXPECT_THAT(tracesDuring(0.5), IsEmpty());
  EXPECT_TRUE(stages->complete(topoConfigUpdateStage));
  EXPECT_FALSE(state->ruskInTopoConfigUpdate());
}

TEST_F(RuskSmTest, TheEndOfTheBacklogCompletesTheUpdateStageAndDisarmsTheTimer) {
  state->topoConfigCreatedIs(true);
  state->ruskInTopoConfigUpdateIs(true);
  state->topoConfigUpdatedIs(true);
  EXPECT_TRUE(stages->complete(topoConfigUpdateStage));
  takeTraces();
  traceLevelsIs({8});
  EXPECT_THAT(tracesDuring(10), IsEmpty());
}

TEST_F(RuskSmTest, AnUpdateStageThatBeginsEarlyStaysPending) {
  state->ruskInTopoConfigUpdateIs(true);
  state->topoConfigUpdatedIs(true);
  host.advance(5);
  EXPECT_FALSE(stages->complete(topoConfigUpdateStage));
  state->topoConfigCreatedIs(true);
  host.advance(1);
  EXPECT_TRUE(stages->complete(topoConfigUpdateStage));
}

}  // namespace
