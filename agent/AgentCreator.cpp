/*
 * Wires the agent's machines together. The constructor stores the inputs and runs
 * handleInitialized, which creates the machines and marks them initialized in a later pass. The
 * order of creation follows the arguments: a machine that is given another one comes after it. The
 * private-VLAN data is shared by several of them and carries the marks for links still awaited,
 * which are set before the first of these machines exists and cleared once the configuration
 * machine has started.
 */
#include "agent/AgentCreator.h"

#include "backup/BackupInterfaceAllSm.h"
#include "backup/BrTopologyConfigSm.h"
#include "input-merge/StpInputConfigDirReactor.h"
#include "input-merge/StpInputConfigSm.h"
#include "input-merge/StpPortModeConfigDirReactor.h"
#include "platform/kel/Introspection.h"
#include "platform/private-vlan/LibSm.h"
#include "platform/stp/Names.h"
#include "port-state/StpStatusSm.h"
#include "topology-config/PrivateVlanData.h"
#include "topology-config/StpConfigSm.h"
#include "topology-status/BrTopologyStatusConfigSm.h"
#include "topology-status/BrTopologyStatusSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(AgentCreator, KEL_OPERATIONS(handleInitialized));

AgentCreator::AgentCreator(
    Kel::String8 name, Kel::Ptr<Config> stpConfig, Kel::Ptr<Status> stpStatus,
    Kel::Ptr<Topology::Status> vellocStatus, Kel::Ptr<Kel::Dir const> stpPortModeDir,
    Kel::Ptr<Input::Config const> stpCliConfig, Kel::Ptr<Input::ConfigReq const> stpCliConfigReq,
    Kel::Ptr<Kel::Dir const> stpInputDir, Kel::Ptr<Bridging::Topology::Config> brTopoConfig,
    Kel::Ptr<Bridging::Topology::Status> brTopoStatus, Kel::Ptr<Bridging::Config const> brConfig,
    Kel::Ptr<Interface::EthIntfStatusDir const> ethIntfStatusDir,
    Kel::Ptr<Interface::AllIntfConfigDir const> allIntfConfigDir,
    Kel::Ptr<Interface::AllIntfStatusDir const> allIntfStatusDir,
    Kel::Ptr<Interface::AllIntfStatusLocalDir const> allIntfStatusLocalDir,
    Kel::Ptr<RuskState> ruskState, Kel::Ptr<Ovra::EntityManager const> entityMgr)
    : name_(std::move(name)),
      stpConfig_(std::move(stpConfig)),
      stpStatus_(std::move(stpStatus)),
      vellocStatus_(std::move(vellocStatus)),
      stpPortModeDir_(std::move(stpPortModeDir)),
      stpCliConfig_(std::move(stpCliConfig)),
      stpCliConfigReq_(std::move(stpCliConfigReq)),
      stpInputDir_(std::move(stpInputDir)),
      brTopoConfig_(std::move(brTopoConfig)),
      brTopoStatus_(std::move(brTopoStatus)),
      brConfig_(std::move(brConfig)),
      ethIntfStatusDir_(std::move(ethIntfStatusDir)),
      allIntfConfigDir_(std::move(allIntfConfigDir)),
      allIntfStatusDir_(std::move(allIntfStatusDir)),
      allIntfStatusLocalDir_(std::move(allIntfStatusLocalDir)),
      ruskState_(std::move(ruskState)),
      entityMgr_(std::move(entityMgr)) {
  // Runs in the body, after the initializer list, because it reads the inputs through their
  // accessors.
  handleInitialized();
}

void AgentCreator::handleInitialized() {
  if (initialized()) return;
  // The state comes before the library machine that is built on it.
  privateVlanLibStateIs("libState");
  privateVlanLibSmIs(brConfig(), privateVlanLibState());
  privateVlanDataIs();
  // Needs the secondary VLANs that the library state holds, and must come before stpStatusSm, the
  // first machine to be given privateVlanData, so that the marks are there when it starts.
  doAwaitSecondaryLinks();
  stpStatusSmIs(Kel::noActivity, stpStatus(), brTopoConfig(), brConfig(), privateVlanData());
  brTopoStatusSmIs(Kel::noActivity, brTopoStatus(), brConfig(), stpConfig(), brTopoConfig(),
                   ethIntfStatusDir(), privateVlanLibState(), privateVlanData(), allIntfStatusDir(),
                   allIntfStatusLocalDir(), entityMgr());
  brTopoConfigSmIs(Kel::noActivity, brTopoConfig(), stpConfig(), stpStatus());
  brTopoStatusConfigSmIs(Kel::noActivity, brTopoStatus(), brTopoConfig());
  // Takes all four machines above, so it follows them, yet it is in place before any of them is
  // marked initialized.
  stpPortModeConfigDirReactorIs(stpPortModeDir(), stpStatusSm(), brTopoStatusSm(),
                                brTopoStatusConfigSm(), brTopoConfigSm());

  // Creation and start are separate passes: the four machines and the port-mode reactor all exist
  // before the first one starts.
  brTopoConfigSm()->initializedIs(true);
  stpStatusSm()->initializedIs(true);
  brTopoStatusSm()->initializedIs(true);
  brTopoStatusConfigSm()->initializedIs(true);

  // Comes before the input directory reactor, which is given both this machine and stpConfigSm.
  stpInputConfigSmIs(Kel::noActivity, stpConfig(), stpCliConfig(), stpCliConfigReq(),
                     allIntfConfigDir());
  stpConfigSmIs(Kel::noActivity, stpConfig(), brTopoConfig(), brTopoStatus(), brConfig(),
                stpStatus(), vellocStatus(), brTopoStatusConfigSm(), privateVlanLibState(),
                privateVlanData(), ruskState());
  // The plain pointer carries no ownership; the creator holds the machine. It is set before
  // stpConfigSm starts.
  stpConfigSm()->brTopoConfigSmIs(brTopoConfigSm().get());
  stpInputConfigDirReactorIs(stpInputDir(), stpConfigSm(), stpInputConfigSm());
  // Starts only now, when its inputs, the topology machine and the directory reactor are all
  // connected.
  stpConfigSm()->initializedIs(true);
  // What the configuration machine has not linked by now, it has refused.
  privateVlanData()->awaitedLinkDelAll();
  backupInterfaceAllSmIs(Kel::noActivity, allIntfConfigDir(), stpConfig());

  // Set last, so that initialized() means that everything above has been built.
  initializedIs(true);
}

// A start finds the ports of a private-VLAN secondary as its primary's tree left them. Until the
// configuration machine has linked the two, the secondary's own tree must not take them over, nor
// hand them back.
void AgentCreator::doAwaitSecondaryLinks() {
  // Marks are kept by instance name, which comes from the VLAN's configuration, so a secondary
  // without one gets no mark. With secondaries 20 and 30, and a configuration for 20 only, one
  // mark is set.
  for (auto const& [vid, secondary] : privateVlanLibState()->secondaryVlan()) {
    if (auto const vlanConfig = brConfig()->vlanConfig(vid)) {
      privateVlanData()->awaitedLinkIs(pvstInstanceName(vlanConfig), true);
    }
  }
}

}  // namespace Stp::VellocAgent
