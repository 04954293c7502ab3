#include "backup/BrTopologyConfigSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/BackupPortStates.h"
#include "backup/PairChanges.h"
#include "backup/TopologyConfigSm.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(BrTopologyConfigSm, KEL_OPERATIONS(handleInitialized, handleTopoConfig),
                KEL_OPERATION(handleTopoConfig, Kel::String8),
                KEL_OPERATION(doBreakLoops, Kel::String8));

BrTopologyConfigSm::BrTopologyConfigSm(Kel::Activity activity,
                                       Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
                                       Kel::Ptr<Config> const& stpConfig,
                                       Kel::Ptr<Status> const& stpStatus)
    : DeferredStateMachine(std::move(activity)),
      brTopoConfig_(this, brTopoConfig),
      stpConfig_(this, stpConfig),
      stpStatus_(stpStatus) {
  HAS_INPUTS(brTopoConfig, stpConfig, stpStatus);
}

void BrTopologyConfigSm::handleInitialized() {
  TRACE_ENTRY();
  handleTopoConfig();
}

void BrTopologyConfigSm::handleTopoConfig() {
  TRACE_ENTRY();
  if (!initialized()) return;
  for (auto const& [name, topology] : brTopoConfig()->topoConfig()) handleTopoConfig(name);
}

void BrTopologyConfigSm::handleTopoConfig(Kel::String8 name) {
  TRACE(8, "void Stp::VellocAgent::BrTopologyConfigSm::handleTopoConfig(Kel::String) name:", name);
  if (!initialized()) return;

  // The configuration outlives the agent, so it may hold a name that carries no VLAN number.
  if (!findVlanId(name, backupInstanceNamePrefix)) {
    TRACE(3, "BrTopologyConfigSm::handleTopoConfig skipping ", name);
    return;
  }

  auto const topology = brTopoConfig()->topoConfig(name);
  auto const child = topologyConfigSm(name);
  if (topology && !child) {
    TRACE(3, "BrTopologyConfigSm::handleTopoConfig creating sm for ", name);
    topologyConfigSmIs(Kel::noActivity, name, topology, stpConfig(), stpStatus());
  } else if (child && !topology) {
    TRACE(3, "BrTopologyConfigSm::handleTopoConfig deleting sm for ", name);
    child->doPrepareToDie();
    topologyConfigSmDel(name);
  }
}

void BrTopologyConfigSm::doBreakLoops(Kel::String8 intfName) {
  TRACE_ENTRY(" intfName:", intfName);
  if (!initialized()) return;
  // A reference that changes with its pair is looked at once the pair is decided.
  Kel::Ptr<BrTopologyConfigSm> const self = this;
  if (isDecisionHeld([self, intfName](PairChange const&) { self->doBreakLoops(intfName); })) return;
  Pairs pairs;
  pairsOf(*stpConfig(), intfName, pairs);
  if (pairs.size() == 0) return;
  for (auto const& [name, child] : topologyConfigSm()) child->doBreakLoop(intfName);
}

}  // namespace Stp::VellocAgent
