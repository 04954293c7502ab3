#include "backup/TopologyConfigSm.h"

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

void TopologyConfigSm::handlePortConfigArrival(Quarn::IntfId intf) {
  TRACE_ENTRY();
  if (!initialized()) return;
  if (admitted(intf)) handlePortConfig(intf);
}

void TopologyConfigSm::handlePortConfigDeparture(Quarn::IntfId intf) {
  TRACE_ENTRY();
  if (!initialized()) return;
  if (!topologyConfig()->topoPortConfig(intf)) handlePortConfig(intf);
}

void TopologyConfigSm::doPortConfigUpdate(Kel::String8 const& name, bool shutdown) {
  TRACE(3, "TopologyConfigSm::handlePortConfig: ", name, " shutdown ", shutdown ? 1 : 0);
  auto const pair = getBackupIntfConfig(stpConfig(), name);
  if (!pair) {
    TRACE(3, "TopologyConfigSm::handlePortConfig ", name, " no backup");
    if (auto const entry = port(name)) entry->stateIs(TopoPortState::forwarding);
    return;
  }

  Kel::String8 const& topology = topologyConfig()->name();
  auto primaryState = TopoPortState::blocking;
  auto backupState = TopoPortState::blocking;
  if (!shutdown) topoPrimaryAndBackupStates(*pair, vlan_.vlanId(), primaryState, backupState);

  bool const isPrimary = pair->name() == name;
  setPrimaryAndBackupPortStates(
      port(pair->name()), port(isPrimary ? pair->backupIntfName() : name), primaryState,
      backupState, isPrimary ? stpStatus()->backupIntfStatus(name) : statusOfBackup(name),
      vlan_.vlanId(), callerLabel, topology, portModes());
}

void TopologyConfigSm::doBreakLoop(BackupIntfConfig const& pair) {
  for (Kel::String8 const& side : {pair.name(), pair.backupIntfName()}) {
    auto const entry = port(side);
    if (!entry || entry->state() != TopoPortState::forwarding) return;
  }
  doPortConfigUpdate(pair.name(), false);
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

bool TopologyConfigSm::admitted(Quarn::IntfId const& intf) const {
  Kel::Ptr<KelTopoPortConfigWatcher> const* const watcher = topoPortConfigWatcher().find(intf);
  return watcher && (*watcher)->admitted();
}

Kel::Ptr<TopoPortConfig> TopologyConfigSm::port(Kel::String8 const& name) const {
  return topologyConfig()->topoPortConfig(Quarn::IntfId(name));
}

// Whichever side has arrived, the primary's state tells whether the pair would change sides.
Kel::Seconds TopologyConfigSm::admissionDelay(Kel::String8 const& name) const {
  auto const pair = getBackupIntfConfig(stpConfig(), name);
  if (!pair) return 0;
  auto const primary = port(pair->name());
  if (!primary || !port(pair->backupIntfName())) return 0;

  TopoPortState primaryState{};
  TopoPortState backupState{};
  topoPrimaryAndBackupStates(*pair, vlan_.vlanId(), primaryState, backupState);
  return primary->state() == primaryState ? 0 : pair->preemptionDelay() * millisecond;
}

PortModeConfig const* TopologyConfigSm::portModes() const {
  return brTopologyConfigSm() ? brTopologyConfigSm()->portModeConfig() : nullptr;
}

Kel::Ptr<BackupIntfStatus> TopologyConfigSm::statusOfBackup(Kel::String8 const& name) const {
  for (auto const& [primary, status] : stpStatus()->backupIntfStatus()) {
    if (status->backupIntfName() == name) return status;
  }
  return nullptr;
}

}  // namespace Stp::VellocAgent
