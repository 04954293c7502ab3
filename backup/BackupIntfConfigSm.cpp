#include "backup/BackupIntfConfigSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/BackupPortStates.h"
#include "backup/BrTopologyConfigSm.h"
#include "backup/TopologyConfigSm.h"
#include "platform/kel/Introspection.h"
#include "topology-config/StpConfigSm.h"
#include "topology-status/BrTopologyStatusConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;

namespace {

Kel::String8 const traceLabel = "BackupIntfConfigSm::handleBackupPreferredVlans";

}  // namespace

KEL_DEFINE_TYPE(BackupIntfConfigSm,
                KEL_OPERATIONS(handleInitialized, handleBackupPreferredVlans, doCleanUp),
                KEL_OPERATION(handleBackupPreferredVlans, VlanId));

BackupIntfConfigSm::BackupIntfConfigSm(Kel::Activity activity, Kel::String8 name,
                                       Kel::Ptr<BackupIntfConfig> const& backupIntfConfig,
                                       Kel::Ptr<BackupIntfStatus> backupIntfStatus,
                                       StpConfigSm* stpConfigSm)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      backupIntfConfig_(this, backupIntfConfig),
      backupIntfStatus_(std::move(backupIntfStatus)),
      stpConfigSm_(stpConfigSm) {
  handleInitialized();
}

void BackupIntfConfigSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handleBackupPreferredVlans();
}

void BackupIntfConfigSm::handleBackupPreferredVlans() {
  TRACE_ENTRY();
  if (!initialized() || !inBackupMode()) return;
  backupIntfStatus()->primaryActiveVlanDelAll();
  backupIntfStatus()->backupActiveVlanDelAll();
  for (auto const& [topoName, topo] : stpConfigSm_->brTopoConfig()->topoConfig()) {
    if (auto const vlan = findVlanId(topoName, backupInstanceNamePrefix)) {
      doUpdateStates(*topo, vlan.vlanId());
    }
  }
}

void BackupIntfConfigSm::handleBackupPreferredVlans(VlanId vid) {
  TRACE_ENTRY();
  if (!initialized() || !inBackupMode()) return;
  Kel::Name const topoName = backupInstanceName(vid);
  auto const topo = stpConfigSm_->brTopoConfig()->topoConfig(topoName);
  TRACE(2, traceLabel, " primary ", primary(), " backup ", backup(), " topo ", topoName, " vlan ",
        vid, topo ? "updating states" : " no active topology");
  if (topo) {
    doUpdateStates(*topo, vid);
  } else {
    backupIntfStatus()->primaryActiveVlanDel(vid);
    backupIntfStatus()->backupActiveVlanDel(vid);
  }
}

void BackupIntfConfigSm::doCleanUp() {
  TRACE_ENTRY();
  if (!inBackupMode()) return;
  TRACE(2, "BackupIntfConfigSm::doCleanUp primary ", primary(), " backup ", backup());
  // Only the backup topologies: the trees of the mode before stay, and may be needed again while
  // the owner is not ready, and any other topology keeps the state that a start would give it. The
  // pair is no longer in force, so each side is decided by the pairs that it still has.
  PortModeConfig const* const portModes = this->portModes();
  for (auto const& [topoName, topo] : stpConfigSm_->brTopoConfig()->topoConfig()) {
    auto const vlan = findVlanId(topoName, backupInstanceNamePrefix);
    if (!vlan) continue;
    for (Kel::String8 const& side :
         {backupIntfConfig()->name(), backupIntfConfig()->backupIntfName()}) {
      decideBackupPorts(*stpConfigSm_->stpConfig(), stpConfigSm_->stpStatus(), *topo, vlan.vlanId(),
                        side, portModes, traceLabel, delaysOf(topoName), backupIntfConfig());
    }
  }
}

// The machine outlives a change of mode that is made while its owner is not ready.
bool BackupIntfConfigSm::inBackupMode() const {
  return stpConfigSm_->forceProtocolVersion() == backup_;
}

// The ports that the pair joins with others are decided with them.
void BackupIntfConfigSm::doUpdateStates(Bridging::Topology::TopoConfig& topo, VlanId vid) {
  decideBackupPorts(*stpConfigSm_->stpConfig(), stpConfigSm_->stpStatus(), topo, vid,
                    backupIntfConfig()->name(), portModes(), traceLabel, delaysOf(topo.name()),
                    backupIntfConfig());
}

TopologyConfigSm const* BackupIntfConfigSm::delaysOf(Kel::String8 const& topoName) const {
  BrTopologyConfigSm const* const topologies = stpConfigSm_->brTopoConfigSm();
  return topologies ? topologies->topologyConfigSm(topoName).get() : nullptr;
}

PortModeConfig const* BackupIntfConfigSm::portModes() const {
  return stpConfigSm_->brTopoStatusConfigSm()->portModeConfig().get();
}

}  // namespace Stp::VellocAgent
