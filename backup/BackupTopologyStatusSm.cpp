#include "backup/BackupTopologyStatusSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(BackupTopologyStatusSm, KEL_OPERATIONS(handleInitialized),
                KEL_OPERATION(sendMacMove, Quarn::IntfId, Quarn::EthAddr, Quarn::EthAddr));

BackupTopologyStatusSm::BackupTopologyStatusSm(
    Kel::String8 name, Kel::Ptr<Bridging::Topology::TopoStatus const> const& topologyStatus,
    Kel::Ptr<Config const> stpConfig, Kel::Ptr<Interface::EthIntfStatusDir const> ethIntfStatusDir,
    Kel::Ptr<Crum::Bridging::Status const> crumBridgingStatus, BrTopologyStatusSm* parent)
    : name_(std::move(name)),
      topologyStatus_(this, topologyStatus),
      stpConfig_(std::move(stpConfig)),
      ethIntfStatusDir_(std::move(ethIntfStatusDir)),
      crumBridgingStatus_(std::move(crumBridgingStatus)),
      parent_(parent) {
  handleInitialized();
}

// The watchers come last, because one whose port already forwards may start its sweep at once.
void BackupTopologyStatusSm::handleInitialized() {
  TRACE_ENTRY();
  Bridging::VlanIdOrNone const vlan = findVlanId(name(), backupInstanceNamePrefix);
  if (!vlan) {
    TRACE(2, "No MAC moves in ", name(), ": its name has no valid VLAN number");
    kelDoZombieReactors(true);
    return;
  }
  vlanId_ = vlan.vlanId();
  if (crumBridgingStatus()) mirrorFdbTable(crumBridgingStatus()->crumFdbStatus());
  topoPortStatusWatcherSync(topologyStatus()->topoPortStatus());
  initializedIs(true);
}

void BackupTopologyStatusSm::mirrorFdbTable(Crum::Bridging::FdbTable const& table) {
  try {
    table.forEachKey([&, vlan = vlanId().value()](Bridging::HostKey const& key) {
      if (key.vlanId == vlan) [[unlikely]] {
        fdbTableIs(key.addr, readFdbEntry(table, key).intf);
      }
    });
  } catch (Lumo::CorruptionDetectedException const& exception) {
    table.corruptionDetected(exception.msg());
  }
}

Crum::Bridging::CrumFdbStatus readFdbEntry(Crum::Bridging::FdbTable const& table,
                                           Bridging::HostKey const& key) {
  try {
    return table.entry(key);
  } catch (Lumo::CorruptionDetectedException const& exception) {
    table.corruptionDetected(exception.msg());
    return {};
  }
}

}  // namespace Stp::VellocAgent
