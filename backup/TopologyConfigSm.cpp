#include "backup/TopologyConfigSm.h"

#include <algorithm>

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/BackupPortStates.h"
#include "backup/BrTopologyConfigSm.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

using Bridging::Topology::TopoPortConfig;
using TopoPortState = Bridging::Topology::PortState;

namespace {

constexpr Kel::Seconds millisecond = 0.001;

Kel::String8 const callerLabel = "TopologyConfigSm::handlePortConfig";

}  // namespace

KEL_DEFINE_TYPE(TopologyConfigSm,
                KEL_OPERATIONS(handleInitialized, handlePortConfig, doPrepareToDie),
                KEL_OPERATION(handlePortConfig, Quarn::IntfId),
                KEL_OPERATION(handlePortConfigArrival, Quarn::IntfId),
                KEL_OPERATION(handlePortConfigDeparture, Quarn::IntfId),
                KEL_OPERATION(doPortConfigUpdate, Kel::String8, bool));

TopologyConfigSm::TopologyConfigSm(Kel::Activity activity, Kel::String8 name,
                                   Kel::Ptr<Bridging::Topology::TopoConfig> const& topologyConfig,
                                   Kel::Ptr<Config> stpConfig, Kel::Ptr<Status> stpStatus,
                                   BrTopologyConfigSm* brTopologyConfigSm)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      topologyConfig_(this, topologyConfig),
      stpConfig_(std::move(stpConfig)),
      stpStatus_(std::move(stpStatus)),
      brTopologyConfigSm_(brTopologyConfigSm),
      vlan_(findVlanId(topologyConfig->name(), backupInstanceNamePrefix)) {
  topoPortConfigWatcherSync(topologyConfig->topoPortConfig());
  handleInitialized();
}

// The delay holds back no port that is in the topology already.
void TopologyConfigSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handlePortConfig();
  delaysHold_ = true;
}

void TopologyConfigSm::handlePortConfig() {
  TRACE_ENTRY();
  if (!initialized()) return;
  for (auto const& [intf, entry] : topologyConfig()->topoPortConfig()) handlePortConfig(intf);
}

void TopologyConfigSm::handlePortConfig(Quarn::IntfId intf) {
  TRACE_ENTRY();
  if (!initialized()) return;
  doPortConfigUpdate(intf.stringValue(), false);
}

// The port alone is admitted: a partner that waits for its own delay goes on waiting.
void TopologyConfigSm::handlePortConfigArrival(Quarn::IntfId intf) {
  TRACE_ENTRY();
  if (!initialized()) return;
  PairChange const admission;
  if (admitted(intf)) doPortConfigUpdate(intf.stringValue(), false, &admission);
}

// No pair changes with the port: a partner that waits for its own delay goes on waiting, unless
// nothing that it joins forwards without it.
void TopologyConfigSm::handlePortConfigDeparture(Quarn::IntfId intf) {
  TRACE_ENTRY();
  if (!initialized()) return;
  PairChange const departure;
  if (!topologyConfig()->topoPortConfig(intf)) {
    doPortConfigUpdate(intf.stringValue(), false, &departure);
  }
}

void TopologyConfigSm::doPortConfigUpdate(Kel::String8 const& name, bool shutdown) {
  doPortConfigUpdate(name, shutdown, nullptr);
}

void TopologyConfigSm::doPortConfigUpdate(Kel::String8 const& name, bool shutdown,
                                          PairChange const* change) {
  TRACE(3, "TopologyConfigSm::handlePortConfig: ", name, " shutdown ", shutdown ? 1 : 0);
  Pairs pairs;
  pairsOf(*stpConfig(), name, pairs);
  if (pairs.size() == 0) {
    TRACE(3, "TopologyConfigSm::handlePortConfig ", name, " no backup");
    if (auto const entry = port(name)) entry->stateIs(TopoPortState::forwarding);
    return;
  }
  if (!shutdown) {
    decideBackupPorts(*stpConfig(), stpStatus().get(), *topologyConfig(), vlan_.vlanId(), name,
                      portModes(), callerLabel, this, change);
    return;
  }

  // Every pair of the port blocks, and is recorded active on neither side.
  Kel::String8 const& topology = topologyConfig()->name();
  for (std::size_t at = 0; at < pairs.size(); ++at) {
    BackupIntfConfig const& pair = *pairs[at];
    setPrimaryAndBackupPortStates(port(pair.name()), port(pair.backupIntfName()),
                                  TopoPortState::blocking, TopoPortState::blocking,
                                  statusOf(*stpStatus(), pair), vlan_.vlanId(), callerLabel,
                                  topology, portModes());
  }
}

// No pair is decided here, so every port that waits for its delay goes on waiting; any other port,
// such as one that port mode 1 no longer holds forwarding, takes the decided state at once.
void TopologyConfigSm::doBreakLoop(Kel::String8 const& intfName) {
  PairChange const none;
  JoinedPorts const joined(*stpConfig(), *topologyConfig(), vlan_.vlanId(), intfName, this, &none);
  if (joined.pairs().size() == 0) return;
  joined.write(stpStatus().get(), portModes(), callerLabel);
}

void TopologyConfigSm::doPrepareToDie() {
  KEL_ASSERT(initialized());
  TRACE(2, "TopologyConfigSm::doPrepareToDie shutting down ", topologyConfig()->name());
  for (auto const& [intf, entry] : topologyConfig()->topoPortConfig()) {
    doPortConfigUpdate(intf.stringValue(), true);
  }
}

void TopologyConfigSm::KelTopoPortConfigWatcher::handleInitialized() {
  TRACE_ENTRY();
  Kel::Seconds const delay = owner().admissionDelay(notifier()->name());
  if (delay > 0) {
    delayTimer.timeMinIs(Kel::now() + delay);
  } else {
    admit();
  }
}

void TopologyConfigSm::KelTopoPortConfigWatcher::admit() {
  if (admitted_) return;
  admitted_ = true;
  owner().handlePortConfigArrival(notifier()->intfId());
}

bool TopologyConfigSm::isWaiting(Quarn::IntfId const& intf) const {
  return delaysHold_ && topoPortConfigWatcher().find(intf) && !admitted(intf);
}

bool TopologyConfigSm::admitted(Quarn::IntfId const& intf) const {
  Kel::Ptr<KelTopoPortConfigWatcher> const* const watcher = topoPortConfigWatcher().find(intf);
  return watcher && (*watcher)->admitted();
}

Kel::Ptr<TopoPortConfig> TopologyConfigSm::port(Kel::String8 const& name) const {
  return topologyConfig()->topoPortConfig(Quarn::IntfId(name));
}

// A pair would change sides when its primary is not in the state that the decision gives it. Of
// several pairs of the port that would, the longest delay holds.
Kel::Seconds TopologyConfigSm::admissionDelay(Kel::String8 const& name) const {
  Pairs pairs;
  pairsOf(*stpConfig(), name, pairs);
  if (pairs.size() == 0) return 0;
  JoinedPorts const joined(*stpConfig(), *topologyConfig(), vlan_.vlanId(), name);
  U32 delay = 0;
  for (std::size_t at = 0; at < pairs.size(); ++at) {
    BackupIntfConfig const& pair = *pairs[at];
    auto const primary = port(pair.name());
    if (!primary || !port(pair.backupIntfName())) continue;
    if (primary->state() != joined.decision(pair.name())) {
      delay = std::max<U32>(delay, pair.preemptionDelay());
    }
  }
  return delay * millisecond;
}

PortModeConfig const* TopologyConfigSm::portModes() const {
  return brTopologyConfigSm() ? brTopologyConfigSm()->portModeConfig() : nullptr;
}

}  // namespace Stp::VellocAgent
