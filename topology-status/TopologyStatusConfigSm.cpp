/*
 * Follows port reports into a topology's port entries: a port that gains a report gets an entry,
 * and one that loses it has its entry deleted. The full pass and the single-port handler both rely
 * on followReport(), which compares the report with the entry and acts on the difference. The
 * starting state is chosen once, at creation, from the interface kind, the parent's port modes and
 * the topology's default. Nothing is followed until handleInitialized() has run.
 */
#include "topology-status/TopologyStatusConfigSm.h"

#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"
#include "topology-status/BrTopologyStatusConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::Topology::PortState;

KEL_DEFINE_TYPE(TopologyStatusConfigSm, KEL_OPERATIONS(handleInitialized, handlePortStatus),
                KEL_OPERATION(handlePortStatus, Quarn::IntfId));

TopologyStatusConfigSm::TopologyStatusConfigSm(
    Kel::Activity activity, Kel::String8 name,
    Kel::Ptr<Bridging::Topology::TopoStatus const> topologyStatus,
    Kel::Ptr<Bridging::Topology::TopoConfig> topologyConfig,
    BrTopologyStatusConfigSm* brTopoStatusConfigSm)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      topologyStatus_(this, std::move(topologyStatus)),
      topologyConfig_(std::move(topologyConfig)),
      brTopoStatusConfigSm_(brTopoStatusConfigSm) {
  // Runs last, since the pass it starts reads the status, the configuration and the parent set
  // above.
  handleInitialized();
}

PortModeConfig const* TopologyStatusConfigSm::portModeConfig() const {
  return brTopoStatusConfigSm()->portModeConfig().get();
}

void TopologyStatusConfigSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handlePortStatus();
}

void TopologyStatusConfigSm::handlePortStatus() {
  TRACE_ENTRY();
  if (!initialized()) return;
  auto const& reports = topologyStatus()->topoPortStatus();
  for (auto const& [intf, report] : reports) followReport(intf, report.get());
  // Each report has its entry now, and only this machine makes or drops entries: as many entries as
  // reports leave none without a report.
  if (topologyConfig()->topoPortConfig().size() == reports.size()) return;
  for (auto const& [intf, entry] : topologyConfig()->topoPortConfig()) {
    // With reports for A and B and entries for A, B and C, the sizes 2 and 3 differ, and C, which
    // has no report, is deleted through the single-port handler.
    if (!topologyStatus()->topoPortStatus(intf)) handlePortStatus(intf);
  }
}

void TopologyStatusConfigSm::handlePortStatus(Quarn::IntfId intf) {
  TRACE_ENTRY();
  // A notification that comes before handleInitialized() can be dropped, because the full pass
  // made there covers it.
  if (!initialized()) return;
  if (!topologyStatus()) {
    TRACE(8, "TopologyStatusConfigSm::handlePortStatus(", intf, ")");
    TRACE(9, "Bug Here");
    return;
  }

  followReport(intf, topologyStatus()->topoPortStatus(intf).get());
}

void TopologyStatusConfigSm::followReport(Quarn::IntfId const& intf,
                                          Bridging::Topology::TopoPortStatus const* report) {
  TRACE(8, "TopologyStatusConfigSm::handlePortStatus(", intf, ")");
  if (!report) {
    TRACE(9, "TopologyStatusConfigSm[", name(), "] deleting ", intf);
    topologyConfig()->topoPortConfigDel(intf);
  } else if (topologyConfig()->topoPortConfig().contains(intf)) {
    // An entry made with nonce 5 keeps it, and its state, when the report moves on to 6.
    TRACE(9, "TopologyStatusConfigSm[", name(), "] found TopoPortConfig ", intf);
  } else {
    PortState const state = initialState(intf);
    TRACE(9, "TopologyStatusConfigSm[", name(), "] creating ", intf, " in ", state);
    // Known to be new: entered without looking for it again.
    topologyConfig()->topoPortConfigPut(
        Kel::make<Bridging::Topology::TopoPortConfig>(intf, report->nonce(), state));
  }
}

PortState TopologyStatusConfigSm::initialState(Quarn::IntfId const& intf) const {
  // Settled first, so neither a port mode nor the default state affects the CPU interface.
  if (Quarn::CpuIntfId::isCpuIntfId(intf)) return PortState::forwarding;
  PortModeConfig const* const modes = portModeConfig();
  if (modes && modes->portMode(intf.stringValue()) == PortModeConfig::alwaysForwarding) {
    return PortState::forwarding;
  }
  return topologyConfig()->defaultState();
}

}  // namespace Stp::VellocAgent
