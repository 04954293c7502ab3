/*
 * Turns port reports and changes of port mode into enabled or disabled topology ports. Both lead
 * to followReport(), for one port or for all: a port with no report or no valid number is
 * disabled, and the rest go to syncUpPresentTopoPort(), which admits or refuses them. Since ports
 * are disabled rather than deleted, a full pass has to visit the known ports as well as the
 * reported ones.
 */
#include "topology-status/TopologyStatusSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"
#include "topology-status/BrTopologyStatusSm.h"
#include "topology-status/LagIntfSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(TopologyStatusSm, KEL_OPERATION(handlePortStatus, Quarn::IntfId),
                KEL_OPERATION(handlePortStatus), KEL_OPERATION(handlePortModeConfig, Kel::String8),
                KEL_OPERATION(handlePortModeConfig),
                KEL_OPERATION(doSyncUpPresentTopoPort, Kel::String8, U32),
                KEL_OPERATION(doTopoStatusDeleted),
                KEL_OPERATION(doAssignEthIntfProperties, Kel::Ptr<PortConfig>),
                KEL_OPERATION(handleInitialized));

// isPerVlan_ and instanceVlan_ read the member stpiConfig_, because the parameter has been moved
// from by then. Members initialise in declaration order, so both must stay declared after it.
TopologyStatusSm::TopologyStatusSm(Kel::Activity activity, Kel::String8 name,
                                   Kel::Ptr<Bridging::Topology::TopoStatus const> topologyStatus,
                                   Kel::Ptr<Bridging::Config const> bridgingConfig,
                                   Kel::Ptr<Config> stpConfig, Kel::Ptr<StpiConfig> stpiConfig,
                                   Kel::Ptr<MstiConfig> mstiConfig,
                                   Kel::Ptr<Interface::EthIntfStatusDir const> ethIntfStatusDir,
                                   BrTopologyStatusSm* brTopologyStatusSm)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      topologyStatus_(this, std::move(topologyStatus)),
      bridgingConfig_(std::move(bridgingConfig)),
      stpConfig_(std::move(stpConfig)),
      stpiConfig_(std::move(stpiConfig)),
      mstiConfig_(std::move(mstiConfig)),
      ethIntfStatusDir_(std::move(ethIntfStatusDir)),
      brTopologyStatusSm_(brTopologyStatusSm),
      isPerVlan_(isPvstInstanceName(stpiConfig_->name())),
      instanceVlan_(findVlanId(stpiConfig_->name(), pvstInstanceNamePrefix)) {
  handleInitialized();
}

PortModeConfig const* TopologyStatusSm::portModeConfig() const {
  return brTopologyStatusSm()->portModeConfig();
}

void TopologyStatusSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handlePortStatus();
}

void TopologyStatusSm::handlePortStatus() {
  TRACE_ENTRY();
  if (!initialized()) return;
  TRACE(2, "Iterating over all topoPortStatuses");
  for (auto const& [intf, report] : topologyStatus()->topoPortStatus()) {
    followReport(intf, report.get());
  }
  TRACE(2, "Iterating over all mstiPortConfigs");
  // With a report for A and ports A and B, the first loop updates A, and this one finds B without
  // a report and disables it.
  for (auto const& [intfName, port] : mstiConfig()->mstiPortConfig()) {
    Quarn::IntfId const intf(intfName);
    if (!topologyStatus()->topoPortStatus(intf)) handlePortStatus(intf);
  }
}

void TopologyStatusSm::handlePortStatus(Quarn::IntfId intf) {
  TRACE_ENTRY();
  if (!initialized()) return;
  followReport(intf, topologyStatus()->topoPortStatus(intf).get());
}

void TopologyStatusSm::followReport(Quarn::IntfId const& intf,
                                    Bridging::Topology::TopoPortStatus const* report) {
  TRACE(3, "TopologyStatusSm::handlePortStatus: ", name(), ":", intf);
  // Dropped before any early return, so a port that is gone, unnumbered or refused keeps no LAG
  // machine. The sync makes a new one from the current status if it admits the port as a LAG.
  if (lagChangeSm().size() != 0) lagChangeSmDel(intf.stringValue());  // Most switches have no LAG.

  if (!report) {
    TRACE(8, "TopologyStatusSm[", name(), "]::handlePortStatus(", intf, ",0)");
    if (auto const port = mstiConfig()->mstiPortConfig(intf.stringValue())) port->enabledIs(false);
    return;
  }
  // Without a valid number the port could share one with another port: it waits, disabled.
  auto const status = ethIntfStatusDir()->intfStatus(intf);
  // Numbers from 1 to PortNumber::max pass. The sync builds a PortNumber from this value, so the
  // test comes first.
  if (!status || status->portId() == 0 || status->portId() > PortNumber::max) {
    TRACE(3, "TopologyStatusSm::handlePortStatus: skipping syncup for ", intf);
    if (auto const port = mstiConfig()->mstiPortConfig(intf.stringValue())) {
      disable(*port, " without a valid port number");
    }
    return;
  }

  // A port that is refused must not hold up the other ports, nor the other topologies.
  try {
    // A per-VLAN instance whose name holds no VLAN raises the range error during admission, after
    // the port's entries were made and linked but before its settings are written.
    syncUpPresentTopoPort(intf.stringValue(), report->nonce(), *status);
  } catch (Kel::RangeException const& refusal) {
    Kel::reportException(refusal);
  }
}

void TopologyStatusSm::handlePortModeConfig() {
  TRACE(8, "TopologyStatusSm[", name(), "]::handlePortModeConfig()");
  // Whether a port is enabled is settled at the end of its sync, so a changed mode takes effect by
  // following the reports again.
  handlePortStatus();
}

void TopologyStatusSm::handlePortModeConfig(Kel::String8 intfName) {
  TRACE(8, "TopologyStatusSm[", name(), "]::handlePortModeConfig(", intfName, ")");
  handlePortStatus(Quarn::IntfId(std::move(intfName)));
}

void TopologyStatusSm::doTopoStatusDeleted() {
  TRACE_ENTRY();
  // Goes by the known ports alone, so one that is still reported is disabled too.
  for (auto const& [intfName, port] : mstiConfig()->mstiPortConfig()) port->enabledIs(false);
}

}  // namespace Stp::VellocAgent
