/*
 * Checks what an agent does to the entities it shares with the rest of the switch when it stops,
 * restarts or lacks an input. Scenario texts are joined and played on a simulated switch, and the
 * tests compare dumps of entities, stage messages, traces or the writes that TopologyWrites
 * records. The order of the steps matters: a hitless restart has to be asked for before the start
 * that it concerns, and writes are watched from after the stop until the start has settled. The
 * parameterized suites repeat a scenario for several protocol modes, for changes of a private
 * VLAN's primary, and for each standard entity.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/support/SwitchTest.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Two switch interfaces, eth1 and eth2, with their port numbers; their modes and VLANs follow.
constexpr std::string_view twoInterfaces = R"(
  set bridging/config.bridgeMacAddr 02:00:00:00:00:01
  set bridging/topology/status.hardwareConfigured true
  for P in 1..2: add interface/config/all.intfConfig[eth$P]
  for P in 1..2: add interface/status/eth/intf.intfStatus[eth$P] type=Interface::EthPhyIntfStatus
  for P in 1..2: set interface/status/eth/intf.intfStatus[eth$P].portId $P
  for P in 1..2: add bridging/config.switchIntfConfig[eth$P])";

// With these peers on, the ports get to forwarding without the test writing any engine status.
// Tests that need ports to stay short of forwarding turn the peer engine off.
constexpr std::string_view perVlanWithPeers = R"(
  set stp/input/config/cli.forceProtocolVersion rapidPvstp
  peer forwarding on
  peer engine on)";

// Puts both trunks in VLANs 10 and 11, so there are 2 x 2 = 4 topology ports, the number that the
// synchronisation test counts.
std::string const twoTrunks = Kel::concat(twoInterfaces, R"(
  for P in 1..2: set bridging/config.switchIntfConfig[eth$P].switchportModeAndNativeVlan trunk,1
  for V in 10..11: add bridging/config.vlanConfig[$V]
  for V in 10..11: for P in 1..2: set bridging/config.vlanConfig[$V].intf[eth$P] true)",
                                          perVlanWithPeers);

// The request stays in the entity after a start, so later restarts are hitless too until one of
// the values changes.
constexpr char const* askForHitless = R"(
  set rusk/hardware/status.restarted true
  set rusk/hardware/status.reason 1)";

// Something for every machine to react to.
constexpr char const* changes = R"(
  advance 2
  add stp/portMode/lag type=Stp::PortModeConfig
  set stp/portMode/lag.portMode[eth2] 1
  add stp/input/config/external type=Stp::Input::ExternalConfig
  set stp/input/config/external.bridgeAddr 02:00:00:00:00:02
  add stp/input/config/external.portConfig[eth2]
  add stp/input/config/cli.portConfig[eth1]
  set stp/input/config/cliReq.counterUpdateRequestTime 5
  add stp/status.stableCounterSyncer[velloc]
  set stp/status.stableCounter 3
  add interface/status/eth/intf.intfStatus[lag1] type=Interface::EthLagIntfStatus
  set interface/status/eth/intf.intfStatus[lag1].portId 100
  add bridging/config.switchIntfConfig[lag1]
  add bridging/config.vlanConfig[12]
  set bridging/config.vlanConfig[12].intf[lag1] true
  set bridging/config.vlanConfig[11].primaryVlan 10
  advance 1
  set interface/status/eth/intf.intfStatus[lag1].speed 20000
  set stp/input/config/cli.mstConfigSpec region,1,000c0005
  set stp/input/config/cli.mstPvstBorder true
  set stp/input/config/cli.forceProtocolVersion mstp
  set stp/status.vlanMembershipDesired[eth1] true
  advance 1
  del stp/portMode/lag
  del stp/input/config/external
  add stp/input/config/cli.backupIntfConfig[eth1] backupIntfName=eth2
  set stp/input/config/cli.backupToBackupIntfConfig[eth2] stp/input/config/cli.backupIntfConfig[eth1]
  set stp/input/config/cli.forceProtocolVersion backup
  advance 1
  del bridging/config.vlanConfig[10].intf[eth1]
  advance 1
  del interface/config/all.intfConfig[eth1]
  del interface/status/eth/intf.intfStatus[eth1]
  del bridging/config.vlanConfig[12]
  advance 1)";

struct LifecycleTest : SwitchTest {
  // Output from before is dropped first, so the result holds only what this show prints.
  Lines shown(std::string const& path) {
    takeOutput();
    play("show " + path);
    return takeOutput();
  }

  // Takes all pending output and keeps the stage messages, so other lines are lost to later calls.
  // An empty result means that no stage has completed since the output was last taken.
  Lines takeStages() {
    Lines lines = takeOutput();
    std::erase_if(lines, [](std::string const& line) { return !line.starts_with("stage"); });
    return lines;
  }

  // Plays the lines that do not name the entity, or anything in it.
  void playWithout(std::string_view path, std::string const& scenario) {
    std::string kept;
    for (std::string const& line : linesOf(scenario)) {
      std::size_t const at = line.find(Kel::concat(' ', path));
      // A letter right after the path means that a longer name merely begins with it. Without cli,
      // a line on stp/input/config/cliReq is kept because R follows, while one on
      // stp/input/config/cli.portConfig is dropped. At the end of the line the index reads the
      // terminating null, which is not a letter.
      if (at == std::string::npos || std::isalpha(line[at + 1 + path.size()])) kept += line + '\n';
    }
    play(kept);
  }
};

TEST_F(LifecycleTest, AStoppedAgentLeavesEverythingAsItWasAndReactsToNothing) {
  play(twoTrunks);
  play("start");
  play(changes);
  // With the peers off, nothing but the agent is left to change these entities, so the dumps taken
  // next stay valid for comparison.
  play("peer forwarding off\npeer engine off");
  Lines const topologies = shown("bridging/topology");
  Lines const engine = shown("stp");
  play("stop");
  // Compared before the next scenario, which itself writes to stp/input and would make the dumps
  // differ.
  EXPECT_EQ(shown("stp"), engine);

  // A running agent would rework its topologies after these changes. The advance gives any timer
  // left behind by the stop the time to fire.
  play(R"(
    set stp/input/config/cli.forceProtocolVersion none
    del bridging/config.vlanConfig[10]
    advance 10)");
  EXPECT_EQ(shown("bridging/topology"), topologies);
  for (char const* const path : {"stp/config", "stp/status", "stp/portMode", "stp/input/config",
                                 "bridging/config", "bridging/topology/config"}) {
    // Looks for subscriptions that the stopped agent has left, which could go unnoticed above if
    // they caused no write.
    EXPECT_FALSE(entity<Kel::Entity>(path)->hasNotifiees()) << path;
  }
}

TEST_F(LifecycleTest, ARestartKeepsTheTopologiesAndOnlyAHitlessOneHasStages) {
  play(twoTrunks);
  play(R"(
    start
    advance 1
    expect bridging/topology/config.topoConfig[Vl10].topoPortConfig[eth1].state forwarding)");
  // The first start was not asked to be hitless, so it reports no stage although the port is
  // forwarding by now.
  EXPECT_THAT(takeStages(), IsEmpty());
  Lines const topologies = shown("bridging/topology");

  play(askForHitless);
  // Runs twice so that a hitless restart that follows another hitless one is covered too.
  for (int restart = 0; restart < 2; ++restart) {
    play("stop\nstart");
    EXPECT_THAT(takeStages(), IsEmpty());
    // Runs the work that is already due without moving time on. The create stage completes here
    // and not within the start itself.
    play("advance 0");
    EXPECT_THAT(takeStages(), ElementsAre("stage BridgingTopoConfigCreate complete"));
    play("advance 2");
    EXPECT_THAT(takeStages(), ElementsAre("stage BridgingTopoConfigUpdate complete"));
    EXPECT_EQ(shown("bridging/topology"), topologies);
  }

  // Taking back restarted is enough for a full start, though the reason still has its hitless
  // value.
  play("set rusk/hardware/status.restarted false\nstop\nstart\nadvance 2");
  EXPECT_THAT(takeStages(), IsEmpty());
  EXPECT_EQ(shown("bridging/topology"), topologies);
}

// Every write to the topology configuration that the forwarding plane would see: a port entry's
// state or flush counter, an entry or topology that comes or goes, the VLAN map.
class TopologyWrites {
 public:
  // Watches the configuration, and the topologies and port entries that exist at this moment. An
  // entry that comes later is reported by its topology's watcher, and a later topology by that of
  // the configuration, but neither gets a watcher of its own.
  explicit TopologyWrites(Kel::Ptr<Bridging::Topology::Config> const& config) {
    watch(std::make_unique<OnConfig>(this), config);
    for (auto const& [name, topology] : config->topoConfig()) {
      watch(std::make_unique<OnTopology>(this), topology);
      for (auto const& [intf, port] : topology->topoPortConfig()) {
        watch(std::make_unique<OnPort>(this), port);
      }
    }
  }

  // Hands over the writes recorded so far and leaves the list empty, so a second call returns only
  // newer ones.
  std::vector<std::string> take() { return std::exchange(writes_, {}); }

 private:
  // Gives the watchers of the three entity types one base with a virtual destructor, so that a
  // single list can own them.
  struct Watcher {
    virtual ~Watcher() = default;
  };
  template <class Entity>
  struct Of : Watcher, Entity::NotifieeConst {
    // Keeps a plain pointer to the recorder, which must therefore stay at the same address for as
    // long as its watchers live.
    explicit Of(TopologyWrites* writes) : writes(writes) {}
    void write(std::string const& what) const {
      // The text starts with the name of the entity that was written, so a failed comparison shows
      // where the write happened. A port entry that comes or goes reads as the topology's name
      // followed by " entry eth1", for instance.
      writes->writes_.push_back(Kel::concat(this->notifier()->name(), what));
    }
    TopologyWrites* writes;
  };
  struct OnPort : Of<Bridging::Topology::TopoPortConfig> {
    using Of::Of;
    void onAttribute(Kel::AttributeId /*id*/) override { write(" written"); }
  };
  struct OnTopology : Of<Bridging::Topology::TopoConfig> {
    using Of::Of;
    // The overload with a key reports a single entry, the one without it the collection as a
    // whole. Both are recorded, so neither way of changing the entries goes unseen.
    void onTopoPortConfig(Quarn::IntfId intf) override { write(Kel::concat(" entry ", intf)); }
    void onTopoPortConfig() override { write(" entries"); }
  };
  struct OnConfig : Of<Bridging::Topology::Config> {
    using Of::Of;
    void onAttribute(Kel::AttributeId /*id*/) override { write(" written"); }
    void onTopoConfig(Kel::Name name) override { write(Kel::concat(" topology ", name)); }
    void onTopoConfig() override { write(" topologies"); }
    void onVidToTopoMap(Bridging::VlanId vid) override { write(Kel::concat(" map ", vid)); }
    void onVidToTopoMap() override { write(" map"); }
  };

  template <class Notifiee, class Entity>
  void watch(std::unique_ptr<Notifiee> watcher, Kel::Ptr<Entity> const& entity) {
    // Subscribes the watcher before it is moved into the list. The move passes on only the
    // pointer, so the subscribed object stays where it is.
    watcher->notifierIs(entity);
    watchers_.push_back(std::move(watcher));
  }

  // Declared before the watchers and so destroyed after them: a watcher that is going away still
  // has a list to write to.
  std::vector<std::string> writes_;
  std::vector<std::unique_ptr<Watcher>> watchers_;
};

// A full and then a hitless restart write nothing that the forwarding plane would see.
struct QuietRestartTest : LifecycleTest {
  void expectRestartsWriteNothing() {
    for (char const* const kind : {"full", "hitless"}) {
      SCOPED_TRACE(kind);
      play("stop");
      // Created after the stop and before the start, so it sees all that the start writes but
      // nothing that the previous agent wrote.
      TopologyWrites writes(entity<Bridging::Topology::Config>("bridging/topology/config"));
      play("start\nadvance 2");
      EXPECT_THAT(writes.take(), IsEmpty());
      // Played at the end of the round, so the first round restarts in full and the second one
      // hitless.
      play(askForHitless);
    }
  }
};

TEST_F(QuietRestartTest, AStartWritesNoTopologyWhereNothingChanged) {
  play(twoTrunks);
  // Moves two ports away from what the peers would give them, eth2 in Vl10 to discarding and eth1
  // in Vl11 to a flush count of 3. With plain forwarding entries, a restart that went back to
  // default values might pass unnoticed. The engine's discarding appears as blocking in the
  // topology entry.
  play(R"(
    start
    advance 1
    set stp/status.stpiStatus[Vl10].mstiStatus[Vl10].mstiPortStatus[eth2].state discarding
    set stp/status.stpiStatus[Vl11].mstiStatus[Vl11].mstiPortStatus[eth1].fdbFlush 3
    advance 1
    expect bridging/topology/config.topoConfig[Vl10].topoPortConfig[eth2].state blocking)");
  expectRestartsWriteNothing();
}

// VLAN 20 is a private-VLAN secondary of VLAN 10; eth1 is a trunk, eth2 an access port of VLAN 20,
// which follows the tree of VLAN 10. Each entry has a state that no other owner would give it.
std::string const privateVlans = Kel::concat(twoInterfaces, R"(
  set bridging/config.switchIntfConfig[eth1].switchportModeAndNativeVlan trunk,1
  set bridging/config.switchIntfConfig[eth2].switchportModeAndNativeVlan access,20
  for V in 1..3: add bridging/config.vlanConfig[$V0]
  for V in 1..3: for P in 1..2: set bridging/config.vlanConfig[$V0].intf[eth$P] true
  set bridging/config.vlanConfig[20].primaryVlan 10)",
                                             perVlanWithPeers, R"(
  start
  advance 1
  set stp/status.stpiStatus[Vl10].mstiStatus[Vl10].mstiPortStatus[eth1].state discarding
  set stp/status.stpiStatus[Vl10].mstiStatus[Vl10].mstiPortStatus[eth2].state learning
  set stp/status.stpiStatus[Vl10].mstiStatus[Vl10].mstiPortStatus[eth2].fdbFlush 4
  set stp/status.stpiStatus[Vl20].mstiStatus[Vl20].mstiPortStatus[eth1].state learning
  advance 1
  expect bridging/topology/config.topoConfig[Vl10].topoPortConfig[eth1].state blocking
  expect bridging/topology/config.topoConfig[Vl10].topoPortConfig[eth2].state learning
  expect bridging/topology/config.topoConfig[Vl20].topoPortConfig[eth1].state learning
  expect bridging/topology/config.topoConfig[Vl20].topoPortConfig[eth2].state learning
  expect bridging/topology/config.topoConfig[Vl20].topoPortConfig[eth2].fdbFlush 4)");

// The access port of the secondary keeps the state that the primary's tree gave it, as do the
// secondary's trunk and the primary's own ports. In the shared trees a secondary is mapped by its
// instance, and in backup mode each VLAN has a topology of its own: no link to wait for there.
struct PrivateVlanStartTest : QuietRestartTest, testing::WithParamInterface<char const*> {};

TEST_P(PrivateVlanStartTest, WritesNoTopologyWhereNothingChanged) {
  play(privateVlans);
  // Changes the mode while the agent that privateVlans started is still running, and gives it time
  // to settle. The restarts then find the topologies of the mode under test, not those of
  // rapidPvstp. The backup pair is configured in each mode, which keeps the scenario the same for
  // all three.
  play(Kel::concat("set stp/input/config/cli.forceProtocolVersion ", GetParam(), R"(
    add stp/input/config/cli.backupIntfConfig[eth1] backupIntfName=eth2
    set stp/input/config/cli.backupToBackupIntfConfig[eth2] stp/input/config/cli.backupIntfConfig[eth1]
    advance 2)"));
  expectRestartsWriteNothing();
}

INSTANTIATE_TEST_SUITE_P(Each, PrivateVlanStartTest,
                         testing::Values("rapidPvstp", "mstp", "backup"),
                         [](auto const& mode) { return std::string(mode.param); });

// Where the secondary's link goes or moves while the agent is stopped, its access port follows the
// tree that owns it now, which blocks it; the trunk stays with the secondary's own tree.
struct Move {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores, and must
  // differ from the other names.
  char const* name;
  char const* change;  // Scenario text.
};

struct PrivateVlanMoveTest : LifecycleTest, testing::WithParamInterface<std::tuple<Move, bool>> {};

TEST_P(PrivateVlanMoveTest, AStartGivesTheAccessPortToItsNewOwner) {
  auto const [move, isHitless] = GetParam();
  play(privateVlans);
  // Has to come before the start below, which chooses between a hitless and a full start.
  if (isHitless) play(askForHitless);
  // The new owner can be Vl30 or Vl20 itself, so both get a discarding report for eth2. The entry
  // was left learning by the tree of Vl10, whose report still says so. It therefore turns blocking
  // only if the start really gives the port to its new owner. The trunk eth1 must stay learning,
  // as Vl20 reported before the stop.
  play(Kel::concat("stop\n", move.change, R"(
    for V in 2..3: add stp/status.stpiStatus[Vl$V0].mstiStatus[Vl$V0].mstiPortStatus[eth2]
    for V in 2..3: set stp/status.stpiStatus[Vl$V0].mstiStatus[Vl$V0].mstiPortStatus[eth2].state discarding
    start
    advance 2
    expect bridging/topology/config.topoConfig[Vl20].topoPortConfig[eth1].state learning
    expect bridging/topology/config.topoConfig[Vl20].topoPortConfig[eth2].state blocking)"));
}

// Five changes, each with a full and a hitless start, make ten tests with names such as
// PrimaryVlanIs30_Hitless.
INSTANTIATE_TEST_SUITE_P(
    Each, PrivateVlanMoveTest,
    testing::Combine(
        testing::Values(Move{"PrimaryVlanIs30",
                             "set bridging/config.vlanConfig[20].primaryVlan 30"},
                        Move{"PrimaryVlanIs0", "set bridging/config.vlanConfig[20].primaryVlan 0"},
                        Move{"PrimaryDeleted", "del bridging/config.vlanConfig[10]"},
                        Move{"PrimaryDisabled", "set stp/input/config/cli.disabledVlan[10] true"},
                        Move{"PrimaryWithoutStp",
                             "del bridging/config.vlanConfig[10]\n"
                             "add bridging/config.vlanConfig[10] forceNoStp=true"}),
        testing::Bool()),
    [](auto const& info) {
      return Kel::concat(std::get<0>(info.param).name,
                         std::get<1>(info.param) ? "_Hitless" : "_Full");
    });

// Each of the three machines that follow a topology port goes over it once: the one that writes it
// into the engine's configuration, the one that keeps its entry, and the one that writes its state.
TEST_F(LifecycleTest, AStartSynchronisesEachTopologyPortOnce) {
  play(twoTrunks);
  // Waits until the first run has its port statuses, so that the restarts below find all of the
  // ports already present.
  play("start\nadvance 1\nexpect bridging/topology/status.topoStatus[Vl11].topoPortStatus count 2");
  for (char const* const kind : {"full", "hitless"}) {
    SCOPED_TRACE(kind);
    play("stop");
    // Switched on after the stop and off again before time moves on, so only the traces of the
    // start itself are counted.
    traceLevelsIs({2, 8});
    play("start");
    Lines const traces = takeTraces();
    traceLevelsIs({});
    // One piece of trace text for each of the three machines. A trace counts if the text occurs
    // anywhere in it, so the port and topology named there do not matter.
    for (char const* const sync :
         {"]::doSyncUpPresentTopoPort(", "TopologyStatusConfigSm::handlePortStatus(eth",
          "doSyncPortState: Updating state for port "}) {
      auto const isSync = [sync](std::string const& trace) {
        return trace.find(sync) != trace.npos;
      };
      // Four is eth1 and eth2 in each of Vl10 and Vl11. A higher count means that a machine went
      // over some port again, a lower one that it missed a port during the start.
      EXPECT_EQ(std::count_if(traces.begin(), traces.end(), isSync), 4) << sync;
    }
    play("advance 2");
    play(askForHitless);
  }
}

TEST_F(LifecycleTest, TheStagesWaitForTheForwardingPlaneAndForEveryPortToForward) {
  play(twoTrunks);
  // This first run leaves topologies whose ports do not all forward, because the peer engine is
  // off. The hitless start below has to deal with them.
  play("peer engine off\nstart\nadvance 1\nstop");
  play(askForHitless);
  play(R"(
    set bridging/topology/status.hardwareConfigured false
    start
    advance 5)");
  // The forwarding plane has not reported its hardware as configured, so not even the create stage
  // may complete.
  EXPECT_THAT(takeStages(), IsEmpty());

  // Stopping in the middle of a stage leaves nothing behind either.
  play(R"(
    set bridging/topology/status.hardwareConfigured true
    advance 5
    stop
    advance 5
    start
    advance 100)");
  // The create stage completes once before the stop and once more after the restart. The update
  // stage is still missing after an advance of 100, since the peer engine is off and the ports do
  // not forward.
  EXPECT_THAT(takeStages(), ElementsAre("stage BridgingTopoConfigCreate complete",
                                        "stage BridgingTopoConfigCreate complete"));
  // Once the peers answer, the ports can forward and the stage that was held back completes
  // without another restart.
  play("peer engine on\nadvance 2");
  EXPECT_THAT(takeStages(), ElementsAre("stage BridgingTopoConfigUpdate complete"));
}

TEST_F(LifecycleTest, AMachineThatLacksAnInputSaysSoAndStaysIdle) {
  play(askForHitless);
  traceLevelsIs({2});
  // The hitless request is already in place, so the Rusk machine is built and finds its input
  // gone.
  play("del bridging/topology/status\nstart\nadvance 5");
  // Other traces of this level may appear as well, so the test only asks that this one is among
  // them.
  EXPECT_THAT(takeTraces(), Contains("RuskSm stays idle: missing input brTopoStatus"));
  EXPECT_THAT(takeStages(), IsEmpty());
}

struct LostEntityTest : LifecycleTest, testing::WithParamInterface<std::string_view> {
  void runThroughEverything() {
    // Leaves out the lines on the lost entity, which have nothing to act on. The agent is started
    // twice, in full and then with a hitless request. If the lost entity is the Rusk status, the
    // request is dropped too and the second start is also a full one.
    playWithout(GetParam(), Kel::concat("start", changes, "\nstop", askForHitless, "\nstart"));
    // The creator must have come through its initialization in spite of the lost input, so this is
    // checked while the second agent is still running.
    EXPECT_TRUE(creator().initialized());
    play("advance 3\nstop");
  }

  // An earlier run has left its topologies and the peers' reports.
  void SetUp() override {
    play(twoTrunks);
    // The entity goes only after the first run has stopped, so the later agents meet its loss at
    // their start and not while they are running.
    play(Kel::concat("start\nadvance 1\nstop\ndel ", GetParam()));
    traceLevelsIs({0, 1, 2, 3, 6, 7, 8, 9});
  }
};

TEST_P(LostEntityTest, Missing) { runThroughEverything(); }

TEST_P(LostEntityTest, OfAnotherType) {
  // Puts a plain entity at the path, so a lookup finds something there, but not of the type that
  // the agent mounts.
  play(Kel::concat("add ", GetParam(), " type=Kel::Entity"));
  runThroughEverything();
}

// Reads the paths from the switch's own list, so an entity added there gets both tests without a
// change here.
std::vector<std::string_view> standardPaths() {
  std::vector<std::string_view> paths;
  for (auto const& standard : Host::Switch::standardEntities()) paths.push_back(standard.path);
  return paths;
}

// Named by the path, with "_" for each "/".
INSTANTIATE_TEST_SUITE_P(Each, LostEntityTest, testing::ValuesIn(standardPaths()),
                         [](auto const& path) {
                           // Test names may not contain a slash, so stp/input/config/cli becomes
                           // stp_input_config_cli.
                           std::string name(path.param);
                           std::ranges::replace(name, '/', '_');
                           return name;
                         });

}  // namespace
