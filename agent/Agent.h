#pragma once

#include "agent/Root.h"
#include "agent/RuskSm.h"
#include "platform/agent-host/CAgent.h"
#include "platform/agent-host/StartupMode.h"
#include "platform/kel/Trace.h"

namespace Stp::VellocAgent {

// Where the agent host enters the system. It declares the mounts and, once they are complete,
// decides between a full and a hitless start and builds the object tree. There is no stop
// operation: the host drops the agent, and the port states stay as they were last written.
class Agent : public AgentBase::CAgent {
 public:
  KEL_TYPE(Agent, AgentBase::CAgent);

  explicit Agent(Kel::Name name) : CAgent(std::move(name)) {}
  ~Agent() override;

  void doInit() override;
  void doMountsComplete(Ovra::MountStatus status, Kel::Ptr<Ovra::EntityManager> const& em) override;
  void doStage(Kel::String stageClass, Kel::String stage) override;

  // The mounted entities. One that is missing, or of another type, is none.
  KEL_PLAIN(Kel::Ptr<Config>, stpConfig);
  KEL_PLAIN(Kel::Ptr<Status>, stpStatus);
  KEL_PLAIN(Kel::Ptr<Topology::Status>, vellocStatus);
  KEL_PLAIN(Kel::Ptr<Kel::Dir>, stpPortModeDir);
  KEL_PLAIN(Kel::Ptr<Input::Config>, stpCliConfig);
  KEL_PLAIN(Kel::Ptr<Input::ConfigReq>, stpCliConfigReq);
  KEL_PLAIN(Kel::Ptr<Kel::Dir>, stpInputDir);
  KEL_PLAIN(Kel::Ptr<Bridging::Topology::Config>, brTopoConfig);
  KEL_PLAIN(Kel::Ptr<Bridging::Topology::Status>, brTopoStatus);
  KEL_PLAIN(Kel::Ptr<Bridging::Config>, brConfig);
  KEL_PLAIN(Kel::Ptr<Interface::EthIntfStatusDir>, ethIntfStatusDir);
  KEL_PLAIN(Kel::Ptr<Interface::AllIntfConfigDir>, allIntfConfigDir);
  KEL_PLAIN(Kel::Ptr<Interface::AllIntfStatusDir>, allIntfStatusDir);
  KEL_PLAIN(Kel::Ptr<Interface::AllIntfStatusLocalDir>, allIntfStatusLocalDir);

  KEL_CHILD(Root, root);
  KEL_CHILD(::Agent::StartupModeConfig, startupModeConfig);
  KEL_CHILD(::Agent::StartupModeStatus, startupModeStatus);
  KEL_PLAIN(Kel::Ptr<::Agent::StartupStatus>, startupStatus);
  KEL_CHILD(::Agent::StartupModeSm, startupModeSm);
  KEL_CHILD(RuskSm, ruskSm);  // In a hitless start only.
  KEL_CHILD(RuskState, ruskState);
  KEL_CHILD(AgentBase::StagesHelper, bootStagesHelper);  // In a hitless start only.

 private:
  static constexpr char const* traceUnit = "VellocAgent";
  static Kel::TraceHandle const& _defaultTraceHandle();

  void bindEntities(Ovra::EntityManager const& em);
  ::Agent::StartupMode decideStartupMode(Ovra::EntityManager const& em);
  void enlistForBootStages(Ovra::EntityManager const& em);
};

Kel::Ptr<Agent> agentFactory(Kel::Name const& name);

}  // namespace Stp::VellocAgent
