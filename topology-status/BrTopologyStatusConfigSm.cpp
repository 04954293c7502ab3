#include "topology-status/BrTopologyStatusConfigSm.h"

#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"
#include "topology-status/TopologyStatusConfigSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(BrTopologyStatusConfigSm, KEL_OPERATIONS(handleInitialized, handleTopoStatus),
                KEL_OPERATION(handleTopoStatus, Kel::String8));

BrTopologyStatusConfigSm::BrTopologyStatusConfigSm(
    Kel::Activity activity, Kel::Ptr<Bridging::Topology::Status const> const& brTopoStatus,
    Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig)
    : DeferredStateMachine(std::move(activity)),
      brTopoStatus_(this, brTopoStatus),
      brTopoConfig_(brTopoConfig) {
  HAS_INPUTS(brTopoStatus, brTopoConfig);
}

void BrTopologyStatusConfigSm::handleInitialized() {
  TRACE(8, "void Stp::VellocAgent::BrTopologyStatusConfigSm::handleInitialized()");
  handleTopoStatus();
}

void BrTopologyStatusConfigSm::handleTopoStatus() {
  TRACE_ENTRY();
  if (!initialized()) return;
  for (auto const& [name, status] : brTopoStatus()->topoStatus()) handleTopoStatus(name);
}

void BrTopologyStatusConfigSm::handleTopoStatus(Kel::String8 name) {
  TRACE(8, "BrTopologyStatusConfigSm::handleTopoStatus(", name, ")");
  if (!initialized()) return;
  auto const status = brTopoStatus()->topoStatus(name);
  auto const config = brTopoConfig()->topoConfig(name);
  if (!status || !config) {
    TRACE(9, "Deleting TopologyStatusConfigSm(", name, ")");
    topologyStatusConfigSmDel(name);
    return;
  }

  TRACE(9, "Creating TopologyStatusConfigSm(", name, ")");
  auto const child = topologyStatusConfigSm(name);
  if (child && (status != child->topologyStatus() || config != child->topologyConfig())) {
    topologyStatusConfigSmDel(name);
  }
  topologyStatusConfigSmIs(Kel::noActivity, name, status, config);
}

}  // namespace Stp::VellocAgent
