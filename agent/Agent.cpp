/*
 * Startup runs in steps: doInit asks for the mounts as one group, doMountsComplete binds the
 * entities, chooses the start mode and builds the machines, and doStage passes on the boot stages.
 * bindEntities comes first because the later steps read the members it fills. RuskState is where
 * the two sides meet: doStage raises its flags, and in a hitless start RuskSm reacts to them and
 * reports through the stages helper.
 */
#include "agent/Agent.h"

#include "platform/agent-host/RuskStatus.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {
namespace {

// Mounting and looking up an entity must use the same path, so both go through this helper for the
// paths that need it.
Kel::String8 local(std::string_view path) { return Cell::path(path, 0); }

template <class T>
Kel::Ptr<T> mounted(Ovra::EntityManager const& em, Kel::String8 const& path) {
  return Kel::dynamicCast<T>(em.getEntity(path));
}

}  // namespace

KEL_DEFINE_TYPE(Agent, KEL_OPERATIONS(doInit),
                KEL_OPERATION(doMountsComplete, Ovra::MountStatus, Kel::Ptr<Ovra::EntityManager>),
                KEL_OPERATION(doStage, Kel::String8, Kel::String8));

Kel::Ptr<Agent> agentFactory(Kel::Name const& name) { return Agent::AgentIs(name); }

Kel::TraceHandle const& Agent::_defaultTraceHandle() {
  static Kel::TraceHandle const handle("Velloc", false);
  return handle;
}

// The order is deliberate. The machines under root go first, while the RuskState they were given
// is still held here. ruskSm goes before the ruskState it reacts to, and the helper goes last
// because ruskSm reports through it.
Agent::~Agent() {
  rootDel();
  startupModeConfigDel();
  startupModeStatusDel();
  startupModeSmDel();
  ruskSmDel();
  ruskStateDel();
  bootStagesHelperDel();
}

void Agent::doInit() {
  Kel::ActivityFacility::activityManagerConfig()->useEpollIs(true);
  TRACE(0, "Starting mounts");
  // Each row gives a path, a type name and the mount flags. The entities are fetched again by path
  // in bindEntities, decideStartupMode and enlistForBootStages, so a path or type changed here
  // must change there too.
  Ovra::Mount const mounts[] = {
      {"stp/config", "Stp::Config", "w"},
      {"stp/portMode", "Kel::Dir", "ri"},
      {"stp/input/config", "Kel::Dir", "ri"},
      {"stp/input/config/cli", "Stp::Input::Config", "r"},
      {"stp/input/config/cliReq", "Stp::Input::ConfigReq", "r"},
      {"stp/status", "Stp::Status", "w"},
      {"stp/topology/status", "Stp::Topology::Status", "w"},
      {"bridging/topology/config", "Bridging::Topology::Config", "w"},
      {"bridging/topology/status", "Bridging::Topology::Status", "r"},
      {"bridging/config", "Bridging::Config", "r"},
      {"interface/status/eth/intf", "Interface::EthIntfStatusDir", "r"},
      {"interface/config/all", "Interface::AllIntfConfigDir", "r"},
      {"interface/status/all", "Interface::AllIntfStatusDir", "r"},
      {local("interface/status/local"), "Interface::AllIntfStatusLocalDir", "r"},
      {"rusk/hardware/status", "Rusk::RuskStatus", "r"},
      {local("stage/boot/config/inputDir/Velloc"), "Stage::AgentConfig", "wcf"},
      {local("stage/boot/progress"), "Stage::ProgressDir", "r"},
      {local("agent/startupStatus*/Velloc"), "Agent::StartupStatus", "wf"},
      {local("stage/boot/status"), "Stage::Status", "r"},
  };
  auto const group = entityManager()->getMountGroup(this);
  for (Ovra::Mount const& mount : mounts) group->doMount(mount);
  // Closing ends the list, so it has to follow the last doMount.
  group->doClose();
}

void Agent::doMountsComplete(Ovra::MountStatus, Kel::Ptr<Ovra::EntityManager> const& em) {
  TRACE(8, "Agent::doMountsComplete");
  bindEntities(*em);
  // Needed in both kinds of start: the creator takes it, and doStage reads its presence as the
  // sign that the mounts are complete. It must exist before enlistForBootStages, which uses it
  // unchecked.
  ruskStateIs("");
  // Done before the machines are built, so that RuskSm is already listening to RuskState when they
  // start work.
  if (decideStartupMode(*em) == ::Agent::StartupMode::hitless) enlistForBootStages(*em);
  auto const creator =
      rootIs("Velloc")->agentIs(name(), stpConfig(), stpStatus(), vellocStatus(), stpPortModeDir(),
                                stpCliConfig(), stpCliConfigReq(), stpInputDir(), brTopoConfig(),
                                brTopoStatus(), brConfig(), ethIntfStatusDir(), allIntfConfigDir(),
                                allIntfStatusDir(), allIntfStatusLocalDir(), ruskState(), em);
  // The creator builds its machines in its constructor, so stpStatusSm is there by now. Until this
  // call RuskSm counts no port as blocked by its owner, and a port that does not forward keeps the
  // update stage open.
  if (ruskSm()) ruskSm()->stpStatusSmIs(creator->stpStatusSm());
}

// Only raises a flag and leaves the work to whoever reacts to it. For the create stage, say,
// RuskSm::handleCreateTopoConfig then completes the stage at once or waits for the topologies to
// be written.
void Agent::doStage(Kel::String stageClass, Kel::String stage) {
  TRACE_ENTRY(", stageClass: ", stageClass, ", stage: ", stage);
  if (stageClass != bootStageClass) return;
  // A stage that begins before doMountsComplete has created RuskState is dropped with a trace, not
  // kept for later.
  if (!ruskState()) {
    TRACE(2, "Ignoring stage ", stage, ": the mounts are not complete");
  } else if (stage == topoConfigUpdateStage) {
    ruskState()->ruskInTopoConfigUpdateIs(true);
  } else if (stage == topoConfigCreateStage) {
    ruskState()->ruskInTopoConfigCreateIs(true);
  } else {
    TRACE(2, "Ignoring unknown stage ", stage);
  }
}

// The template argument has to agree with the type mounted under the path, since the cast in
// mounted() otherwise leaves the member empty.
void Agent::bindEntities(Ovra::EntityManager const& em) {
  stpConfigIs(mounted<Config>(em, "stp/config"));
  stpStatusIs(mounted<Status>(em, "stp/status"));
  vellocStatusIs(mounted<Topology::Status>(em, "stp/topology/status"));
  stpPortModeDirIs(mounted<Kel::Dir>(em, "stp/portMode"));
  stpCliConfigIs(mounted<Input::Config>(em, "stp/input/config/cli"));
  stpCliConfigReqIs(mounted<Input::ConfigReq>(em, "stp/input/config/cliReq"));
  stpInputDirIs(mounted<Kel::Dir>(em, "stp/input/config"));
  brTopoConfigIs(mounted<Bridging::Topology::Config>(em, "bridging/topology/config"));
  brTopoStatusIs(mounted<Bridging::Topology::Status>(em, "bridging/topology/status"));
  brConfigIs(mounted<Bridging::Config>(em, "bridging/config"));
  ethIntfStatusDirIs(mounted<Interface::EthIntfStatusDir>(em, "interface/status/eth/intf"));
  allIntfConfigDirIs(mounted<Interface::AllIntfConfigDir>(em, "interface/config/all"));
  allIntfStatusDirIs(mounted<Interface::AllIntfStatusDir>(em, "interface/status/all"));
  allIntfStatusLocalDirIs(
      mounted<Interface::AllIntfStatusLocalDir>(em, local("interface/status/local")));
  startupStatusIs(mounted<::Agent::StartupStatus>(em, local("agent/startupStatus/Velloc")));
}

::Agent::StartupMode Agent::decideStartupMode(Ovra::EntityManager const& em) {
  // This may be empty, so the test below checks it before reading from it.
  auto const rusk = mounted<Rusk::RuskStatus const>(em, "rusk/hardware/status");
  // All three conditions must hold: a restart for any other reason gives false, and so does a
  // missing status. The result is an input to the startup configuration; the mode itself is read
  // back from startupModeStatus.
  bool const hitlessReload =
      rusk && rusk->restarted() && rusk->reason() == Rusk::RuskStatus::hitlessReload;
  startupModeConfigIs(/*forceCurrStartupHitfull=*/false, hitlessReload);
  startupModeStatusIs();
  // The machine is created before the mode is read, and the caller gets what the status holds at
  // that moment.
  startupModeSmIs(startupModeConfig(), startupModeStatus(), ::Agent::nullStartupConfigFactory(),
                  startupStatus());
  return startupModeStatus()->startupMode();
}

// Runs only for a hitless start and expects bindEntities to have run and ruskState to exist.
void Agent::enlistForBootStages(Ovra::EntityManager const& em) {
  bootStagesHelperIs(bootStageClass, mounted<Stage::Status>(em, local("stage/boot/status")),
                     mounted<Stage::ProgressDir>(em, local("stage/boot/progress")),
                     mounted<Stage::AgentConfig>(em, local("stage/boot/config/inputDir/Velloc")),
                     this);
  // RuskSm::reportComplete asserts that RuskState has the helper, so it is set before RuskSm is
  // created.
  ruskState()->bootStagesHelperIs(bootStagesHelper());
  ruskSmIs(ruskState(), brTopoConfig(), brTopoStatus(), stpConfig(), stpStatus(),
           Kel::activityManager()->clock());
  // The stages are asked for last, when RuskSm is in place to answer them.
  bootStagesHelper()->waitForStage(topoConfigCreateStage);
  bootStagesHelper()->waitForStage(topoConfigUpdateStage);
}

}  // namespace Stp::VellocAgent
