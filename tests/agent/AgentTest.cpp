/*
 * Checks that an agent declares its mounts in a fixed order, passes the mounted entities to a
 * creator that builds the machines, and takes boot stages only when they apply. Most tests play
 * scenario text that changes entities and starts or stops the agent, then read back attributes or
 * traces. Those that need the moment before the mounts complete build an agent by hand with
 * initializedAgent and complete the mounts themselves. Trace levels have to be set before the step
 * whose traces are compared.
 */
#include "agent/Agent.h"

#include "platform/kel/ActivityManager.h"
#include "platform/kel/GenericIf.h"
#include "tests/support/SwitchTest.h"

namespace {

using namespace Stp::VellocAgent;
using testing::ElementsAre;
using testing::HasSubstr;

struct AgentTest : SwitchTest {
  static constexpr char const* askForHitless = R"(
    set rusk/hardware/status.restarted true
    set rusk/hardware/status.reason 1)";

  // An agent that has declared its mounts and still waits for them.
  Kel::Ptr<Stp::VellocAgent::Agent> initializedAgent() const {
    // The entity manager has to be in place before doInit, which declares the mounts with it. The
    // mounts are left incomplete, so the agent has no root until a test calls doCompleteMounts.
    auto const agent = agentFactory("Velloc");
    agent->entityManagerIs(Kel::make<Ovra::EntityManager>(host.database()));
    agent->doInit();
    return agent;
  }
};

TEST_F(AgentTest, DeclaresItsMountsInOrder) {
  traceLevelsIs({0});
  auto const agent = initializedAgent();
  EXPECT_THAT(takeTraces(), ElementsAre("Starting mounts"));
  EXPECT_TRUE(Kel::ActivityFacility::activityManagerConfig()->useEpoll());
  EXPECT_FALSE(agent->root());

  agent->entityManager()->doCompleteMounts();
  Lines mounts;
  for (auto const& [path, typeName, mode] : agent->entityManager()->mounts()) {
    mounts.push_back(Kel::concat(path, ' ', typeName, ' ', mode));
  }
  // Whole lists are compared, so a mount that is added, dropped, moved or given another mode fails
  // the test.
  EXPECT_EQ(mounts, linesOf(R"(stp/config Stp::Config w
stp/portMode Kel::Dir ri
stp/input/config Kel::Dir ri
stp/input/config/cli Stp::Input::Config r
stp/input/config/cliReq Stp::Input::ConfigReq r
stp/status Stp::Status w
stp/topology/status Stp::Topology::Status w
bridging/topology/config Bridging::Topology::Config w
bridging/topology/status Bridging::Topology::Status r
bridging/config Bridging::Config r
interface/status/eth/intf Interface::EthIntfStatusDir r
interface/config/all Interface::AllIntfConfigDir r
interface/status/all Interface::AllIntfStatusDir r
cell/1/interface/status/local Interface::AllIntfStatusLocalDir r
rusk/hardware/status Rusk::RuskStatus r
cell/1/stage/boot/config/inputDir/Velloc Stage::AgentConfig wcf
cell/1/stage/boot/progress Stage::ProgressDir r
cell/1/agent/startupStatus*/Velloc Agent::StartupStatus wf
cell/1/stage/boot/status Stage::Status r)"));
}

TEST_F(AgentTest, HandsEveryMountedEntityToACreatorThatBuildsAndStartsEverything) {
  play("start");
  // Each pair is an attribute of the creator's agent interface and the path of the entity that it
  // must refer to.
  std::pair<char const*, char const*> const bindings[] = {
      {"stpConfig", "stp/config"},
      {"stpStatus", "stp/status"},
      {"vellocStatus", "stp/topology/status"},
      {"stpPortModeDir", "stp/portMode"},
      {"stpCliConfig", "stp/input/config/cli"},
      {"stpCliConfigReq", "stp/input/config/cliReq"},
      {"stpInputDir", "stp/input/config"},
      {"brTopoConfig", "bridging/topology/config"},
      {"brTopoStatus", "bridging/topology/status"},
      {"brConfig", "bridging/config"},
      {"ethIntfStatusDir", "interface/status/eth/intf"},
      {"allIntfConfigDir", "interface/config/all"},
      {"allIntfStatusDir", "interface/status/all"},
      {"allIntfStatusLocalDir", "cell/1/interface/status/local"},
  };
  Kel::GenericIf const tree(agent().root()->agent());
  for (auto const& [attribute, path] : bindings) {
    EXPECT_EQ(tree.get(attribute)->object, entity<Kel::Entity>(path)) << attribute;
  }
  EXPECT_EQ(agent().root()->name(), "Velloc");
  EXPECT_EQ(creator().ruskState(), agent().ruskState());

  // Collects the child attributes that are set. It is a lambda because the same list is taken
  // again after the repeated initialization below.
  auto const machines = [&] {
    std::vector<Kel::Ptr<Kel::PtrInterface>> built;
    for (Kel::KelAttr const& attribute : tree.type().attributes) {
      auto const value = tree.get(attribute.name);
      if (value && attribute.kind == Kel::KelAttr::Kind::child) built.push_back(value->object);
    }
    return built;
  };
  auto const built = machines();
  EXPECT_EQ(built.size(), 12);
  for (char const* const name :
       {"brTopoConfigSm", "stpStatusSm", "brTopoStatusSm", "brTopoStatusConfigSm", "stpConfigSm"}) {
    EXPECT_EQ(Kel::GenericIf(*tree.get(name)).get("initialized")->text, "true") << name;
  }

  // Clearing the flag makes the handler run as if for the first time. The list must still hold the
  // same objects, which shows that a repeat neither replaces a machine nor adds one.
  creator().initializedIs(false);
  creator().handleInitialized();
  EXPECT_EQ(machines(), built);
}

TEST_F(AgentTest, BindsTheInputsOfEachMachineBeforeItStartsIt) {
  traceLevelsIs({8});
  play("start");
  // These are endings of traces, so whatever precedes the class name in a trace does not matter.
  std::string_view const steps[] = {
      "::StpPortModeConfigDirReactor::handleInput()",
      "::BrTopologyConfigSm::handleInitialized()",
      "::StpStatusSm::handleInitialized()",
      "::BrTopologyStatusSm::handleInitialized()",
      "::BrTopologyStatusConfigSm::handleInitialized()",
      "::StpInputConfigSm::handleInitialized()",
      "::StpInputConfigDirReactor::handleInput()",
      "::StpConfigSm::handleInitialized()",
      "::BackupInterfaceAllSm::handleInitialized()",
  };
  std::vector<std::string_view> taken;
  for (std::string const& trace : takeTraces()) {
    for (std::string_view const step : steps) {
      // Traces that match no step are dropped, but a step that runs twice is taken twice. The
      // comparison below therefore checks the number of starts as well as their order.
      if (trace.ends_with(step)) taken.push_back(step);
    }
  }
  EXPECT_THAT(taken, testing::ElementsAreArray(steps));
}

TEST_F(AgentTest, StartsHitlessOnlyAfterAHitlessReload) {
  struct Case {
    char const* restarted;
    int reason;
    bool isHitless;
  };
  // Only restarted true together with reason 1 gives a hitless start. Each of the other cases
  // differs from the first in just one of the two values.
  Case const cases[] = {
      {"true", 1, true}, {"true", 0, false}, {"true", 2, false}, {"false", 1, false}};
  for (auto const& [restarted, reason, isHitless] : cases) {
    SCOPED_TRACE(Kel::concat(restarted, ' ', reason));
    play(Kel::concat("set rusk/hardware/status.restarted ", restarted,
                     "\nset rusk/hardware/status.reason ", reason, "\nstart\nadvance 1",
                     "\nexpect cell/1/agent/startupStatus/Velloc.startupMode ",
                     isHitless ? "hitless" : "full"));
    EXPECT_EQ(agent().ruskSm() != nullptr, isHitless);
    // The Rusk machine and the stages helper exist only in a hitless start, and after this short
    // advance such an agent is in its create stage.
    EXPECT_EQ(agent().ruskState()->bootStagesHelper() != nullptr, isHitless);
    EXPECT_EQ(agent().ruskState()->ruskInTopoConfigCreate(), isHitless);
    // Stopping here lets the next case start a new agent, since the mode is settled at the start.
    play("stop");
  }
  // The request is made first and its entity then deleted, so the start finds no status to read
  // and falls back to a full one.
  play(askForHitless);
  play(R"(
    del rusk/hardware/status
    start
    expect cell/1/agent/startupStatus/Velloc.startupMode full)");
}

TEST_F(AgentTest, IgnoresAStageThatIsEarlyUnknownOrOfAnotherClass) {
  play(askForHitless);
  auto const agent = initializedAgent();
  // Set only after the agent is initialized, which keeps the traces of doInit out of the
  // comparison.
  traceLevelsIs({2});
  agent->doStage(bootStageClass, topoConfigCreateStage);
  EXPECT_THAT(takeTraces(), ElementsAre(HasSubstr("the mounts are not complete")));

  agent->entityManager()->doCompleteMounts();
  // Throws away what completing the mounts has traced, so that only the traces of doStage are
  // compared.
  takeTraces();
  traceLevelsIs({2, 8});
  agent->doStage("other", topoConfigUpdateStage);
  // A stage of another class leaves only the entry trace, even though the stage's name is a known
  // one. With the right class and an unknown name, as in the next call, a second trace says that
  // the stage is ignored.
  EXPECT_THAT(takeTraces(),
              ElementsAre("virtual void Stp::VellocAgent::Agent::doStage(Kel::String, Kel::String)"
                          ", stageClass: other, stage: BridgingTopoConfigUpdate"));
  agent->doStage(bootStageClass, "Other");
  EXPECT_THAT(takeTraces(), ElementsAre(HasSubstr("doStage"), "Ignoring unknown stage Other"));
  EXPECT_FALSE(agent->ruskState()->ruskInTopoConfigCreate());
  EXPECT_FALSE(agent->ruskState()->ruskInTopoConfigUpdate());
}

TEST_F(AgentTest, NumbersItsAttributesInDeclarationOrder) {
  // Adds a space after each name, so an id without a name shows as a lone space. In the first list
  // below, 24 ids from 513 give 22 names: the leading space is id 513 and the extra one at the end
  // is id 536.
  auto const namesOf = [](Kel::PtrInterface const& object, Kel::AttributeId first, int count) {
    std::string names;
    for (int i = 0; i < count; ++i) names += Kel::concat(object.attributeString(first + i), ' ');
    return names;
  };
  play("start");
  EXPECT_EQ(namesOf(agent(), 513, 24),
            " stpConfig stpStatus vellocStatus stpPortModeDir stpCliConfig stpCliConfigReq "
            "stpInputDir brTopoConfig brTopoStatus brConfig ethIntfStatusDir allIntfConfigDir "
            "allIntfStatusDir allIntfStatusLocalDir root startupModeConfig startupModeStatus "
            "startupStatus startupModeSm ruskSm ruskState bootStagesHelper  ");
  EXPECT_EQ(namesOf(*agent().root(), 258, 2), "agent  ");
  EXPECT_EQ(namesOf(*agent().ruskState(), 258, 6),
            "topoConfigCreated topoConfigUpdated ruskInTopoConfigUpdate ruskInTopoConfigCreate "
            "bootStagesHelper  ");
}

}  // namespace
