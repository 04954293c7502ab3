/*
 * Declares the object that keeps the agent's inputs and machines together for as long as the agent
 * runs. Root holds it as a child, and Agent supplies its inputs once the mounts are complete. The
 * pointer types show which way data may flow: an input held as a pointer to const can only be read
 * through it, while the spanning-tree configuration, both spanning-tree statuses, the bridging
 * topology entities and RuskState are handed on writable.
 */
#pragma once

#include "agent/common/RuskState.h"
#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/database/EntityManager.h"
#include "platform/interface/IntfConfig.h"
#include "platform/interface/IntfStatus.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"
#include "platform/stp/Input.h"
#include "platform/stp/Status.h"
#include "platform/stp/TopologyStatus.h"

namespace PrivateVlanLib {
class LibSm;
class LibState;
}  // namespace PrivateVlanLib

namespace Stp::VellocAgent {

// Names are enough here, which keeps the machines' headers out of the files that include this one.
// AgentCreator.cpp includes the full definitions, which it needs to create them.
class BackupInterfaceAllSm;
class BrTopologyConfigSm;
class BrTopologyStatusConfigSm;
class BrTopologyStatusSm;
class PrivateVlanData;
class StpConfigSm;
class StpInputConfigDirReactor;
class StpInputConfigSm;
class StpPortModeConfigDirReactor;
class StpStatusSm;

// Builds every top-level machine, in its constructor, and owns them. An input that is empty is
// handed on as it is. The machines go in the order in which they are declared here.
class AgentCreator : public Kel::StateMachine {
 public:
  KEL_TYPE(AgentCreator, Kel::StateMachine);
  // Lists the constructor's parameters by name and in the same order. A new input has to be added
  // here, to the constructor, to the members below and to the agentIs call in
  // Agent::doMountsComplete.
  KEL_BUILT_FROM(name, stpConfig, stpStatus, vellocStatus, stpPortModeDir, stpCliConfig,
                 stpCliConfigReq, stpInputDir, brTopoConfig, brTopoStatus, brConfig,
                 ethIntfStatusDir, allIntfConfigDir, allIntfStatusDir, allIntfStatusLocalDir,
                 ruskState, entityMgr);

  AgentCreator(Kel::String8 name, Kel::Ptr<Config> stpConfig, Kel::Ptr<Status> stpStatus,
               Kel::Ptr<Topology::Status> vellocStatus, Kel::Ptr<Kel::Dir const> stpPortModeDir,
               Kel::Ptr<Input::Config const> stpCliConfig,
               Kel::Ptr<Input::ConfigReq const> stpCliConfigReq,
               Kel::Ptr<Kel::Dir const> stpInputDir,
               Kel::Ptr<Bridging::Topology::Config> brTopoConfig,
               Kel::Ptr<Bridging::Topology::Status> brTopoStatus,
               Kel::Ptr<Bridging::Config const> brConfig,
               Kel::Ptr<Interface::EthIntfStatusDir const> ethIntfStatusDir,
               Kel::Ptr<Interface::AllIntfConfigDir const> allIntfConfigDir,
               Kel::Ptr<Interface::AllIntfStatusDir const> allIntfStatusDir,
               Kel::Ptr<Interface::AllIntfStatusLocalDir const> allIntfStatusLocalDir,
               Kel::Ptr<RuskState> ruskState, Kel::Ptr<Ovra::EntityManager const> entityMgr);

  // The constructor calls this, and it is also registered as an operation of the type. A call
  // after the machines have been built returns at once.
  void handleInitialized();

  // The creator reacts to nothing, and its machines work for as long as it holds them.
  void hasNotificationActiveIs(bool) override {}

  KEL_READONLY(Kel::String8, name);
  // Goes to stpInputConfigSm together with the two CLI inputs, and to the machines that work from
  // the merged result.
  KEL_PLAIN(Kel::Ptr<Config>, stpConfig);
  KEL_PLAIN(Kel::Ptr<Status>, stpStatus);
  KEL_PLAIN(Kel::Ptr<Topology::Status>, vellocStatus);
  KEL_PLAIN(Kel::Ptr<Kel::Dir const>, stpPortModeDir);
  KEL_PLAIN(Kel::Ptr<Input::Config const>, stpCliConfig);
  KEL_PLAIN(Kel::Ptr<Input::ConfigReq const>, stpCliConfigReq);
  KEL_PLAIN(Kel::Ptr<Kel::Dir const>, stpInputDir);
  KEL_PLAIN(Kel::Ptr<Bridging::Topology::Config>, brTopoConfig);
  KEL_PLAIN(Kel::Ptr<Bridging::Topology::Status>, brTopoStatus);
  KEL_PLAIN(Kel::Ptr<Bridging::Config const>, brConfig);
  KEL_PLAIN(Kel::Ptr<Interface::EthIntfStatusDir const>, ethIntfStatusDir);
  KEL_PLAIN(Kel::Ptr<Interface::AllIntfConfigDir const>, allIntfConfigDir);
  KEL_READONLY(Kel::Ptr<Interface::AllIntfStatusDir const>, allIntfStatusDir);
  KEL_READONLY(Kel::Ptr<Interface::AllIntfStatusLocalDir const>, allIntfStatusLocalDir);
  // Shared with Agent, which raises the stage flags in it, and with RuskSm in a hitless start. Of
  // the machines here only stpConfigSm is given it.
  KEL_READONLY(Kel::Ptr<RuskState>, ruskState);
  // Passed on to brTopoStatusSm alone.
  KEL_READONLY(Kel::Ptr<Ovra::EntityManager const>, entityMgr);

  // Declared ahead of its state, so it goes first, while the state it was built on still exists.
  // They are built the other way round.
  KEL_CHILD(PrivateVlanLib::LibSm, privateVlanLibSm);
  KEL_CHILD(PrivateVlanLib::LibState, privateVlanLibState);
  // One object for stpStatusSm, brTopoStatusSm and stpConfigSm, so a mark set in it is seen by all
  // three.
  KEL_CHILD(PrivateVlanData, privateVlanData);
  // Also used outside this class: in a hitless start Agent hands it to RuskSm, which asks it for
  // port owners and engine decisions.
  KEL_CHILD(StpStatusSm, stpStatusSm);
  KEL_CHILD(BrTopologyStatusSm, brTopoStatusSm);
  KEL_CHILD(BrTopologyConfigSm, brTopoConfigSm);
  // Built last of all, yet declared in the middle: the order here is that of going, not of
  // building.
  KEL_CHILD(BackupInterfaceAllSm, backupInterfaceAllSm);
  KEL_CHILD(BrTopologyStatusConfigSm, brTopoStatusConfigSm);
  KEL_CHILD(StpConfigSm, stpConfigSm);
  KEL_CHILD(StpInputConfigSm, stpInputConfigSm);
  KEL_CHILD(StpInputConfigDirReactor, stpInputConfigDirReactor);
  KEL_CHILD(StpPortModeConfigDirReactor, stpPortModeConfigDirReactor);

 private:
  void doAwaitSecondaryLinks();
};

}  // namespace Stp::VellocAgent
