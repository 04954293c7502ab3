// What the topology status machine holds while backup topologies are reported: their machines, the
// FDB table that feeds them, and the packet sockets through which they send.

#include <cerrno>
#include <cstring>

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/BackupTopologyStatusSm.h"
#include "platform/interface/EthBridgeIntfFilter.h"
#include "platform/interface/EthDevPamManager.h"
#include "platform/interface/NetNsIntfStatusManager.h"
#include "platform/kel/KelType.h"
#include "platform/shared-table/Mount.h"
#include "topology-status/BrTopologyStatusSm.h"

namespace Stp::VellocAgent {
namespace {

constexpr char const* fdbTablePath = "bridging/status";
constexpr U32 socketRxBurst = 41;
constexpr U32 socketPriority = 7;

Quarn::NamespaceName defaultNamespace() { return Quarn::NamespaceName(Quarn::DEFAULT_NS); }

KelCrum::Mount preparedMount(Kel::Ptr<Ovra::EntityManager const> const& entityMgr) {
  KelCrum::Mount mount(entityMgr);
  mount.handleInitialized();
  return mount;
}

// None unless there is a `T` at the path.
template <class T>
Kel::Ptr<T const> mountTable(KelCrum::Mount& mount, Kel::String8 const& path, U32 mode) {
  mount.doMount(path, T::kelType().fullName(), {mode});
  return Kel::dynamicCast<T const>(mount.getEntity(path));
}

}  // namespace

void BrTopologyStatusSm::handleBackupTopo(Kel::String8 const& name) {
  if (brTopoStatus()->topoStatus(name)) {
    doInitBackup();
    reconcileBackupTopologyStatusSm(name);
    return;
  }
  backupTopologyStatusSmDel(name);
  if (backupTopologyStatusSm().empty()) doShutBackup();
}

// A machine that was built without the FDB table, or for a report that has been replaced, starts
// afresh.
void BrTopologyStatusSm::reconcileBackupTopologyStatusSm(Kel::String8 const& name) {
  auto const status = brTopoStatus()->topoStatus(name);
  auto const machine = backupTopologyStatusSm(name);
  if (machine && status == machine->topologyStatus() &&
      machine->crumBridgingStatus() == crumBridgingStatus()) {
    return;
  }
  backupTopologyStatusSmDel(name);
  if (!status) return;
  backupTopologyStatusSmIs(name, status, stpConfig(), ethIntfStatusDir(), crumBridgingStatus());
}

// Until the FDB table is found, every call tries again, and so does the retry timer. Once found,
// the timer looks at the same pace whether it is still in the database: a table that has been
// removed, or removed and made again, is let go and looked for anew.
void BrTopologyStatusSm::doInitBackup() {
  TRACE_ENTRY();
  if (hasFdbTable()) return;
  KelCrum::Mount mount = preparedMount(entityMgr());
  bool const hadTable = crumBridgingStatus() != nullptr;
  if (hadTable) {
    TRACE(2, "The FDB table has left the database: ", fdbTablePath);
    crumBridgingStatusDel();
    mount.doUnmount(fdbTablePath);
  }
  crumBridgingStatusIs(mountTable<Crum::Bridging::Status>(mount, fdbTablePath,
                                                          KelCrum::MountInfo::keyNotifiedReader));
  kniStatusIs(mountTable<KernelNetInfo::Status>(
      mount, KernelNetInfo::Status::path(defaultNamespace()), KelCrum::MountInfo::passiveReader));
  openPacketSockets();
  fdbTableRetryTimer_.timeMinIs(Kel::now() + fdbTableRetryDelay);

  if (!crumBridgingStatus()) TRACE(2, "Waiting for the FDB table ", fdbTablePath);
  if (!crumBridgingStatus() && !hadTable) return;
  for (auto const& [name, machine] : backupTopologyStatusSm()) {
    reconcileBackupTopologyStatusSm(name);
  }
}

void BrTopologyStatusSm::handleFdbTableRetry() {
  TRACE_ENTRY();
  if (backupTopologyStatusSm().empty()) return;
  if (hasFdbTable()) {
    fdbTableRetryTimer_.timeMinIs(Kel::now() + fdbTableRetryDelay);
    return;
  }
  doInitBackup();
}

bool BrTopologyStatusSm::hasFdbTable() const {
  return crumBridgingStatus() && crumBridgingStatus()->parent();
}

void BrTopologyStatusSm::openPacketSockets() {
  auto const devices = deviceIntfStatusDirIs("disd");
  auto const desired = pamDesiredIntfDirIs("pdid");
  auto const sockets = ethDevPamCollectionIs("edpc");
  ethBridgeIntfFilterIs(Kel::noActivity, devices, desired);
  if (!intfStatusManagerRoot()) {
    intfStatusManagerRootIs(Kel::noActivity, allIntfStatusDir(), allIntfStatusLocalDir(),
                            /*filterByNetNs=*/false)
        ->intfStatusManagerIs(Kel::noActivity, allIntfStatusDir(), allIntfStatusLocalDir(), devices,
                              kniStatus(), defaultNamespace());
  }
  auto const manager = ethDevPamManagerIs(desired, sockets, devices);
  manager->rxBurstIs(socketRxBurst);
  manager->sockPrioIs(socketPriority);
  manager->enabledIs(true);
}

void BrTopologyStatusSm::doShutBackup() {
  TRACE_ENTRY();
  fdbTableRetryTimer_.timeMinIs(Kel::endOfTime);
  KelCrum::Mount mount = preparedMount(entityMgr());
  if (crumBridgingStatusDel()) mount.doUnmount(fdbTablePath);
  if (ethDevPamManager()) ethDevPamManager()->enabledIs(false);
  ethDevPamManagerDel();
  if (intfStatusManagerRoot()) {
    mount.doUnmount(KernelNetInfo::Status::path(defaultNamespace()));
    kniStatusIs(nullptr);
    intfStatusManagerRootDel();
  }
  ethBridgeIntfFilterDel();
  ethDevPamCollectionDel();
  pamDesiredIntfDirDel();
  deviceIntfStatusDirDel();
}

void BrTopologyStatusSm::handleCrumFdbEntry(Bridging::HostKey key) {
  auto const machine = backupTopologyStatusSm(backupInstanceName(Bridging::VlanId(key.vlanId)));
  if (!machine || !crumBridgingStatus()) return;
  auto const entry = readFdbEntry(crumBridgingStatus()->crumFdbStatus(), key);
  if (entry == Crum::Bridging::CrumFdbStatus()) {
    machine->fdbTableDel(key.addr);
  } else {
    machine->fdbTableIs(key.addr, entry.intf);
  }
}

Kel::Ptr<Interface::EthDevPamCollection> BrTopologyStatusSm::ethDevPamCollectionIs(
    Kel::Name const& name) {
  if (!ethDevPamCollection()) {
    ethDevPamCollection_.notifierIs(Interface::EthDevPamCollection::EthDevPamCollectionIs(name));
  }
  return ethDevPamCollection();
}

Kel::Ptr<Interface::EthDevPamCollection> BrTopologyStatusSm::ethDevPamCollectionDel() {
  pamReaderDelAll();
  return ethDevPamCollection_.release();
}

void BrTopologyStatusSm::KelPamReader::handleRead() {
  TRACE_ENTRY();
  auto const pkt = notifier()->rxPkt();
  int const error = errno;
  TRACE(2, "read drain on ", notifier()->name(),
        " len : ", pkt ? static_cast<S64>(pkt->bytes()) : -1, " err : ", std::strerror(error));
}

}  // namespace Stp::VellocAgent
