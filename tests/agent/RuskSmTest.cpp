/*
 * Drives the machine that completes the two topology-config boot stages, create and update. A test
 * raises a stage's flag in the shared RuskState, writes topology config and status as scenario
 * text, moves the host's clock, and reads the result from the stage entries and the traces. The
 * parameterised part adds a StpStatusSm, which lets a blocked port count as updated if its owner
 * decided so. Flags and entities must be in place before the stage begins wherever a test expects
 * it to complete at once.
 */
#include "agent/RuskSm.h"

#include <string>

#include "platform/kel/ActivityManager.h"
#include "port-state/StpStatusSm.h"
#include "tests/support/SwitchTest.h"

namespace {

using namespace Stp::VellocAgent;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char const* notDone = "Velloc config init is not done yet!";

// The machine alone: the test sets the flags and writes both sides of the topologies.
struct RuskSmTest : SwitchTest {
  RuskSmTest() {
    // The member initialisers below run before this body, so the machine already exists when the
    // state gets its helper.
    state->bootStagesHelperIs(
        AgentBase::StagesHelper::StagesHelperIs(bootStageClass, nullptr, nullptr, stages, nullptr));
    traceLevelsIs({2});
  }

  // Also returns traces left from before the call, such as those that a setter has just caused.
  Lines tracesDuring(Kel::Seconds duration) {
    host.advance(duration);
    return takeTraces();
  }

  Kel::Ptr<Stage::AgentConfig> stages = Kel::make<Stage::AgentConfig>("stages");
  Kel::Ptr<RuskState> state = Kel::make<RuskState>("");
  // Declared after the state because its initialiser uses it; members are built in order of
  // declaration.
  Kel::Ptr<RuskSm> machine =
      RuskSm::RuskSmIs(state, entity<Bridging::Topology::Config>("bridging/topology/config"),
                       entity<Bridging::Topology::Status>("bridging/topology/status"),
                       entity<Stp::Config>("stp/config"), entity<Stp::Status>("stp/status"),
                       Kel::activityManager()->clock());
};

TEST_F(RuskSmTest, TheCreateStageWaitsForTheTopologiesWithoutATimer) {
  state->ruskInTopoConfigCreateIs(true);
  // One trace in ten seconds shows that this stage does not poll. The setter below completes it
  // with no time passing.
  EXPECT_THAT(tracesDuring(10), ElementsAre("Velloc config create is not done yet!"));
  EXPECT_FALSE(stages->complete(topoConfigCreateStage));

  state->topoConfigCreatedIs(true);
  EXPECT_TRUE(stages->complete(topoConfigCreateStage));
  EXPECT_FALSE(state->ruskInTopoConfigCreate());
}

TEST_F(RuskSmTest, AStageWhoseWorkIsDoneCompletesAsItBeginsAndNotBefore) {
  state->topoConfigCreatedIs(true);
  state->topoConfigUpdatedIs(true);
  // Both kinds of work are done but no stage has begun, so even a clock call made by hand must
  // complete nothing.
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
  // One check as the stage begins and one from the timer at 1 s. Topology A already lacks its
  // config, but the ports are not examined until topoConfigUpdated is set, so no mismatch is
  // traced yet.
  EXPECT_THAT(tracesDuring(1.5), ElementsAre(notDone, notDone));

  // The end of the backlog checks at once, and leaves the timer as it is.
  state->topoConfigUpdatedIs(true);
  EXPECT_THAT(tracesDuring(0.4), ElementsAre("Missing topoConfig for A"));
  // The clock goes from 1.9 s to 2.1 s and crosses the timer's tick at 2 s. Had the check at 1.5 s
  // restarted the timer, nothing would be traced here.
  EXPECT_THAT(tracesDuring(0.2), ElementsAre("Missing topoConfig for A", notDone));

  // Each change cures the mismatch before it and exposes the next: no reported port against one
  // configured, then one against one but under different names, then the right name in the wrong
  // state.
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
  // A thousand ticks with two traces each: the retry neither gives up nor slows down.
  EXPECT_EQ(tracesDuring(1000).size(), 2000);

  // The clock stands at 1005.1 s and goes to 1005.6 s, short of the next tick, so the cured state
  // is not noticed yet; the tick at 1006 s completes the stage. The topology that has config but
  // no status does not hold it back.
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
  // No topology is reported, so there is no port to wait for and the setter's own check suffices.
  EXPECT_TRUE(stages->complete(topoConfigUpdateStage));
  takeTraces();
  // With the earlier traces dropped, the higher level lets a timer that still fires show itself if
  // it traces at level 8.
  traceLevelsIs({8});
  EXPECT_THAT(tracesDuring(10), IsEmpty());
}

TEST_F(RuskSmTest, AnUpdateStageThatBeginsEarlyStaysPending) {
  state->ruskInTopoConfigUpdateIs(true);
  state->topoConfigUpdatedIs(true);
  host.advance(5);
  // The updated flag does not stand in for the created one, however often the timer checks.
  EXPECT_FALSE(stages->complete(topoConfigUpdateStage));
  state->topoConfigCreatedIs(true);
  host.advance(1);
  EXPECT_TRUE(stages->complete(topoConfigUpdateStage));
}

// A port that its owner has blocked is as updated as one that forwards; one that is blocked only
// because nobody has decided yet, or that its owner has decided to open, is not. Both ports are
// reported in topology T and have entries there, eth1 forwarding and eth2 blocking, as the port
// machines found them; eth2 backs up eth1, it is an access port of Vl20, and Vl20 is a private-VLAN
// secondary of Vl10.
struct BlockedPort {
  char const* topology;
  std::string decision;  // Scenario text.
  // Whether the stage completes the moment it begins, with no retry.
  bool completes;
  bool heldOpen = false;  // Whether eth2 is in port mode 1.
};

struct BlockedPortTest : RuskSmTest, testing::WithParamInterface<BlockedPort> {};

TEST_P(BlockedPortTest, CountsAsUpdatedIfItsOwnerBlockedIt) {
  auto const [topology, decision, completes, heldOpen] = GetParam();
  std::string ports = R"(
    add bridging/topology/status.topoStatus[T]
    for P in 1..2: add bridging/topology/status.topoStatus[T].topoPortStatus[eth$P]
    add bridging/topology/config.topoConfig[T] nonce=1 defaultState=blocking
    add bridging/topology/config.topoConfig[T].topoPortConfig[eth1] nonce=1 state=forwarding
    add bridging/topology/config.topoConfig[T].topoPortConfig[eth2] nonce=1 state=blocking)";
  // Puts the case's topology in place of T. The search resumes at the replaced spot, so a topology
  // named T would be found again without end.
  for (auto at = ports.find("[T]"); at != std::string::npos; at = ports.find("[T]", at)) {
    ports.replace(at + 1, 1, topology);
  }
  auto const privateVlans = Kel::make<PrivateVlanData>();
  // The secondary comes first, then its primary.
  privateVlans->link("Vl20", "Vl10");
  play(R"(
    add bridging/config.switchIntfConfig[eth2]
    set bridging/config.switchIntfConfig[eth2].switchportModeAndNativeVlan access,20
    add stp/config.backupIntfConfig[eth1] backupIntfName=eth2
    set stp/config.backupToBackupIntfConfig[eth2] stp/config.backupIntfConfig[eth1]
    add stp/status.backupIntfStatus[eth1] backupIntfName=eth2)");
  play(ports);
  play(decision);
  auto const portStates =
      StpStatusSm::StpStatusSmIs(Kel::noActivity, entity<Stp::Status>("stp/status"),
                                 entity<Bridging::Topology::Config>("bridging/topology/config"),
                                 entity<Bridging::Config>("bridging/config"), privateVlans);
  auto const modes = Kel::make<Stp::PortModeConfig>("merged");
  if (heldOpen) modes->portModeIs("eth2", Stp::PortModeConfig::alwaysForwarding);
  portStates->portModeConfigIs(modes);
  machine->stpStatusSmIs(portStates);
  // Writes the states once more, because the port machine now exists and may have changed them
  // when it was made or given the modes. The check must find eth2 blocking in every case, so that
  // the owner's decision alone makes the difference.
  play(Kel::concat("set bridging/topology/config.topoConfig[", topology,
                   "].topoPortConfig[eth1].state forwarding\n",
                   "set bridging/topology/config.topoConfig[", topology,
                   "].topoPortConfig[eth2].state blocking"));
  // Both flags go up before the stage begins, so that its first check decides and the clock need
  // not move.
  state->topoConfigCreatedIs(true);
  state->topoConfigUpdatedIs(true);
  takeTraces();

  state->ruskInTopoConfigUpdateIs(true);
  EXPECT_EQ(stages->complete(topoConfigUpdateStage), completes);
  if (!completes) {
    // eth1 forwards and passes, so eth2 is the one port named.
    EXPECT_THAT(takeTraces(), ElementsAre("topoPortConfig for eth2 in state blocking", notDone));
  }
}

// The engine reports eth2 in that state, in that instance's status of that topology.
std::string engineReport(char const* instance, char const* topology, char const* state) {
  // For Common and Msti3 the port's path is
  // stp/status.stpiStatus[Common].mstiStatus[Msti3].mstiPortStatus[eth2]; parents are added before
  // their children.
  std::string const status = Kel::concat("stp/status.stpiStatus[", instance, "]");
  std::string const topologyStatus = Kel::concat(status, ".mstiStatus[", topology, "]");
  std::string const port = topologyStatus + ".mstiPortStatus[eth2]";
  return Kel::concat("add ", status, "\nadd ", topologyStatus, "\nadd ", port, "\nset ", port,
                     ".state ", state);
}

// stp/config holds the tree with eth2 enabled, but the tree is disabled: the engine runs none.
std::string disabledTree(char const* topology) {
  // The one name serves as both instance and tree. The port is enabled, the tree's own enabled
  // flag is left alone, and nothing is added to stp/status.
  std::string const tree =
      Kel::concat("stp/config.stpiConfig[", topology, "].mstiConfig[", topology, "]");
  return Kel::concat("add stp/config.stpiConfig[", topology, "]\nadd ", tree, "\nadd ", tree,
                     ".mstiPortConfig[eth2]\nset ", tree, ".mstiPortConfig[eth2].enabled true");
}

// Ends before the index, so that a case can append "[10] true" for its VLAN.
std::string const primaryActive = "set stp/status.backupIntfStatus[eth1].primaryActiveVlan";
std::string const backupActive = "set stp/status.backupIntfStatus[eth1].backupActiveVlan";
// Makes the status name eth3 while the config still pairs eth1 with eth2, so what it says about
// the active side must not count for eth2.
std::string const staleStatus =
    "del stp/status.backupIntfStatus[eth1]\n"
    "add stp/status.backupIntfStatus[eth1] backupIntfName=eth3\n";
// Begins with a line break because it is appended to a report.
std::string const trunk =
    "\nset bridging/config.switchIntfConfig[eth2].switchportModeAndNativeVlan trunk,1";

// An access port follows its VLAN's primary: in Vl20 the report of Vl10 counts and that of Vl20
// does not, and a trunk turns this round. Discarding and learning count as blocked, forwarding and
// 7 do not. Msti3 may be reported by Common or by its own instance. Bkup10 listens to the pair's
// status instead of the engine, and there to the primary being active in VLAN 10, not 20. Port
// mode 1 overrules a decision to block.
INSTANTIATE_TEST_SUITE_P(
    Owners, BlockedPortTest,
    testing::Values(BlockedPort{"Vl10", "", false},
                    BlockedPort{"Vl10", engineReport("Vl10", "Vl10", "discarding"), true},
                    BlockedPort{"Vl10", engineReport("Vl10", "Vl10", "learning"), true},
                    BlockedPort{"Vl10", engineReport("Vl10", "Vl10", "forwarding"), false},
                    BlockedPort{"Vl10", engineReport("Vl10", "Vl10", "7"), false},
                    BlockedPort{"Vl10", engineReport("Vl10", "Vl10", "discarding"), false, true},
                    BlockedPort{"Vl10", engineReport("Vl20", "Vl20", "discarding"), false},
                    BlockedPort{"Vl20", engineReport("Vl10", "Vl10", "discarding"), true},
                    BlockedPort{"Vl20", engineReport("Vl20", "Vl20", "discarding"), false},
                    BlockedPort{"Vl20", engineReport("Vl20", "Vl20", "discarding") + trunk, true},
                    BlockedPort{"Vl20", engineReport("Vl10", "Vl10", "discarding") + trunk, false},
                    BlockedPort{"Vl30", engineReport("Vl10", "Vl10", "discarding"), false},
                    BlockedPort{"Vl10", disabledTree("Vl10"), true},
                    BlockedPort{"Vl20", disabledTree("Vl10"), true},
                    BlockedPort{"Vl20", disabledTree("Vl20"), false},
                    BlockedPort{"Msti3", engineReport("Common", "Msti3", "discarding"), true},
                    BlockedPort{"Msti3", engineReport("Msti3", "Msti3", "discarding"), true},
                    BlockedPort{"Bkup10", "", false},
                    BlockedPort{"Bkup10", primaryActive + "[10] true", true},
                    BlockedPort{"Bkup10", primaryActive + "[10] true", false, true},
                    BlockedPort{"Bkup10", primaryActive + "[20] true", false},
                    BlockedPort{"Bkup10", staleStatus + primaryActive + "[10] true", false},
                    BlockedPort{"Bkup10", backupActive + "[10] true", false},
                    BlockedPort{"Bkup10", engineReport("Bkup10", "Bkup10", "discarding"), false}),
    [](testing::TestParamInfo<BlockedPort> const& info) {
      // Topologies repeat, so the index keeps the names apart: the first case is Vl10_0.
      return Kel::concat(info.param.topology, "_", info.index);
    });

}  // namespace
