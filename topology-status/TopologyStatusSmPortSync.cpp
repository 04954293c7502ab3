// Decides whether a reported port takes part in the topology, and writes its three entries.

#include <algorithm>

#include "agent/common/Trace.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/KelType.h"
#include "topology-status/BrTopologyStatusSm.h"
#include "topology-status/LagIntfSm.h"
#include "topology-status/PathCost.h"
#include "topology-status/TopologyStatusSm.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::VlanId;
using Bridging::VlanIdOrNone;
using Interface::EthLagIntfStatus;
using Interface::EthPhyIntfStatus;

// Null for another kind of interface. Cheaper than a dynamic_cast.
template <class Kind>
Kind const* statusAs(Interface::EthIntfStatus const& status) {
  return status.fwkType().isA(Kind::kelType()) ? static_cast<Kind const*>(&status) : nullptr;
}

}  // namespace

void TopologyStatusSm::doSyncUpPresentTopoPort(Kel::String8 intfName, U32 nonce) {
  Quarn::IntfId const intf(intfName);
  if (Quarn::CpuIntfId::isCpuIntfId(intf)) return;
  auto const status = ethIntfStatusDir()->intfStatus(intf);
  KEL_ASSERT(status);
  syncUpPresentTopoPort(intfName, nonce, *status);
}

void TopologyStatusSm::syncUpPresentTopoPort(Kel::String8 const& intfName, U32 nonce,
                                             Interface::EthIntfStatus const& status) {
  TRACE(8, "TopologyStatusSm[", name(), "]::doSyncUpPresentTopoPort(", intfName, ",", nonce, ")");
  Quarn::IntfId const intf(intfName);
  if (Quarn::CpuIntfId::isCpuIntfId(intf)) return;

  // Every topology of the interface writes its port, which the first one has made.
  auto port = stpConfig()->portConfig(intfName);
  if (!port) port = stpConfig()->portConfigIs(intfName);
  // Found or made, without the check of what a found one was built from: only its name.
  auto instancePort = stpiConfig()->stpiPortConfig(intfName);
  if (!instancePort) {
    if (stpiConfig()->stpiPortConfig().empty()) {
      stpiConfig()->stpiPortConfigReserve(portsExpected());
    }
    instancePort = Kel::make<StpiPortConfig>(intfName);
    stpiConfig()->stpiPortConfigPut(instancePort);
  }
  auto topologyPort = mstiConfig()->mstiPortConfig(intfName);
  if (!topologyPort) {
    if (mstiConfig()->mstiPortConfig().empty()) makeRoomForPorts();
    topologyPort = Kel::make<MstiPortConfig>(intfName);
    mstiConfig()->mstiPortConfigPut(topologyPort);
  }
  link(*instancePort, topologyPort);

  auto const settings = admit(intf, *topologyPort);
  if (!settings) return;
  if (isPerVlan_ && settings->differFrom(*instancePort)) {
    disable(*topologyPort, " mismatched mode or setting");
  }
  TRACE(6, "syncUpPresentTopoPort ieee: ", settings->useIeeeBpdus,
        " pvst: ", settings->usePvstBpdus, " vlanId: ", settings->vlanId,
        " untagged: ", settings->untagged, " mode: ", settings->portMode);
  settings->writeTo(*instancePort);

  // The interface's own settings are the same in every topology: the first one writes them.
  PortEntryWrites& writes = brTopologyStatusSm()->portEntryWrites();
  Quarn::EthAddr const bridgeAddr = stpConfig()->bridgeAddr();
  auto const* const written = writes.current(*port, status, bridgeAddr);
  if (!written) port->portNumberIs(PortNumber(status.portId()));
  auto const* const lag =
      written ? (written->isLag ? static_cast<EthLagIntfStatus const*>(&status) : nullptr)
              : statusAs<EthLagIntfStatus>(status);
  if (lag) lagChangeSmIs(intfName, Kel::activityManager()->clock(), lag, port);
  assignEthIntfProperties(*port, &status);
  if (!written) writes.wroteFrom(*port, status, bridgeAddr, lag != nullptr);
  enableUnlessInPortMode(*topologyPort, nonce);
}

// A VLAN's tree has a port for each of the VLAN's members that the forwarding plane reports: the
// members are as many as its ports will be, or more. An instance of several VLANs is not counted.
std::size_t TopologyStatusSm::portsExpected() const {
  if (!isPerVlan_ || !instanceVlan_) return 0;
  auto const vlan = bridgingConfig()->vlanConfig(instanceVlan_.vlanId());
  // Only an interface that exists can become a port: members configured ahead of it do not count.
  return vlan ? std::min(vlan->intf().size(), ethIntfStatusDir()->intfStatus().size()) : 0;
}

// The topology's configuration entries follow the same reports as its ports: room for as many is
// made in both, here, where the VLAN's members are known.
void TopologyStatusSm::makeRoomForPorts() {
  std::size_t const ports = portsExpected();
  if (ports <= 1) return;
  mstiConfig()->mstiPortConfigReserve(ports);
  if (auto const config = brTopologyStatusSm()->brTopoConfig()->topoConfig(name())) {
    config->topoPortConfigReserve(ports);
  }
}

void TopologyStatusSm::link(StpiPortConfig& instancePort,
                            Kel::Ptr<MstiPortConfig> const& topologyPort) {
  InstanceId const id = mstiConfig()->instanceId();
  auto const linked = instancePort.mstiPortConfig(id);
  if (!linked) {
    instancePort.mstiPortConfigIs(id, topologyPort);
  } else if (linked != topologyPort) {
    TRACE(2, "syncUpPresentTopoPort not linking ", name(), ":", instancePort.name(),
          ": another topology has instance id ", id);
  }
}

std::optional<InstancePortSettings> TopologyStatusSm::admit(Quarn::IntfId const& intf,
                                                            MstiPortConfig& topologyPort) {
  auto const config = bridgingConfig()->switchIntfConfig(intf);
  if (!config ||
      config->switchportModeAndNativeVlan().switchportMode == Bridging::SwitchportMode::routed) {
    disable(topologyPort, " no sic or routed port");
    return std::nullopt;
  }
  auto const switchport = config->switchportModeAndNativeVlan();
  TRACE(7, "syncUpPresentTopoPort mode ", switchport.switchportMode, " native vlan ",
        switchport.nativeVlan);
  if (!isPerVlan_) {
    TRACE(6, "syncUpPresentTopoPort mst mode");
    return InstancePortSettings::inCommonInstance(switchport);
  }

  VlanId const vlan = instanceVlan_.vlanId();
  TRACE(6, "syncUpPresentTopoPort pvst mode inst vlan ", vlan);
  if (InstancePortSettings::isAccess(switchport)) {
    if (char const* const reason = accessRefusal(switchport.nativeVlan, vlan)) {
      disable(topologyPort, reason);
      return std::nullopt;
    }
  }
  return InstancePortSettings::inVlanInstance(switchport, vlan);
}

// An access port belongs to the tree of its VLAN. Those of a secondary VLAN belong to the primary's
// instead, for as long as the primary has one.
char const* TopologyStatusSm::accessRefusal(VlanIdOrNone accessVlan, VlanId vlan) const {
  bool const isCandidate =
      accessVlan && (accessVlan == vlan || runningPrimaryOf(accessVlan.vlanId()) == vlan);
  if (!isCandidate) return " mismatched access vlan";
  if (runningPrimaryOf(vlan)) return " is an access port on a secondary vlan";
  return nullptr;
}

VlanIdOrNone TopologyStatusSm::runningPrimaryOf(VlanId vlan) const {
  VlanIdOrNone const primary =
      brTopologyStatusSm()->privateVlanLibState()->secondaryVlan(vlan).primaryVlan;
  if (!primary) return primary;
  // A primary forced off spanning tree has no tree for the secondary's access ports to join.
  auto const primaryConfig = bridgingConfig()->vlanConfig(primary.vlanId());
  bool const runsStp =
      primaryConfig && !primaryConfig->forceNoStp() && !stpConfig()->disabledVlan(primary.vlanId());
  return runsStp ? primary : VlanIdOrNone();
}

void TopologyStatusSm::doAssignEthIntfProperties(Kel::Ptr<PortConfig> const& portConfig) {
  assignEthIntfProperties(*portConfig,
                          ethIntfStatusDir()->intfStatus(Quarn::IntfId(portConfig->name())).get());
}

void TopologyStatusSm::assignEthIntfProperties(PortConfig& portConfig,
                                               Interface::EthIntfStatus const* status) {
  TRACE_ENTRY();
  Quarn::EthAddr fallbackAddr = stpConfig()->bridgeAddr();
  // What the entry holds already, written again, would change nothing.
  if (status &&
      brTopologyStatusSm()->portEntryWrites().current(portConfig, *status, fallbackAddr)) {
    return;
  }
  PathCost cost = 0;
  if (!status) {
    cost = defaultPathCost;
  } else if (auto const* const physical = statusAs<EthPhyIntfStatus>(*status)) {
    fallbackAddr = physical->burnedInAddr();
    cost = speedToCost(physical->speed());
  } else if (auto const* const lag = statusAs<EthLagIntfStatus>(*status)) {
    portConfig.portChannelGuardEligibleIs(true);
    cost = lagCost(lag->speed());
  } else {
    cost = costByIntrospection(*status);
  }
  portConfig.addrIs(status && !status->addr().isZero() ? status->addr() : fallbackAddr);
  portConfig.linkPathCostIs(cost);
}

void TopologyStatusSm::enableUnlessInPortMode(MstiPortConfig& topologyPort, U32 nonce) {
  PortModeConfig const* const modes = portModeConfig();
  bool const enabled = !modes || modes->portMode(topologyPort.name()) == PortModeConfig::noMode;
  TRACE(9, "TopologyStatusSm[", name(), "] setting mstiPortConfig for ", topologyPort.name(),
        " to ", enabled, ")");
  if (enabled) topologyPort.enabledNonceIs(nonce);
  topologyPort.enabledIs(enabled);
}

void TopologyStatusSm::disable(MstiPortConfig& topologyPort, char const* reason) {
  topologyPort.enabledIs(false);
  TRACE(6, "syncUpPresentTopoPort disabling MstiPortConfig ", mstiConfig()->name(), ":",
        topologyPort.name(), reason);
}

}  // namespace Stp::VellocAgent
