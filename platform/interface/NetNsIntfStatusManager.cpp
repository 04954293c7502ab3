/*
 * Merges the two status directories into the device directory. Each notification leads to a fresh
 * decision from what the sources hold now, so the order in which they report does not matter. A
 * full pass also runs on construction and when a source is rebound.
 */
#include "platform/interface/NetNsIntfStatusManager.h"

#include "platform/kel/Introspection.h"

namespace Interface {

KEL_DEFINE_TYPE(NetNsIntfStatusManager);
KEL_DEFINE_TYPE(NetNsIntfStatusManagerRoot);

NetNsIntfStatusManager::NetNsIntfStatusManager(
    Kel::Activity activity, Kel::Ptr<AllIntfStatusDir const> const& allIntfStatusDir,
    Kel::Ptr<AllIntfStatusLocalDir const> const& allIntfStatusLocalDir,
    Kel::Ptr<DeviceIntfStatusDir> deviceIntfStatusDir,
    Kel::Ptr<KernelNetInfo::Status const> kniStatus, Quarn::NamespaceName namespaceName)
    : StateMachine(std::move(activity)),
      allIntfStatusDir_(this, allIntfStatusDir),
      allIntfStatusLocalDir_(this, allIntfStatusLocalDir),
      deviceIntfStatusDir_(std::move(deviceIntfStatusDir)),
      kniStatus_(std::move(kniStatus)),
      namespaceName_(std::move(namespaceName)) {
  handleIntfStatus();
}

void NetNsIntfStatusManager::handleIntfStatus() {
  auto const handleAll = [this](auto const* dir) {
    if (!dir) return;
    for (auto const& [intf, status] : dir->intfStatus()) handleIntfStatus(intf);
  };
  // The device directory is walked too, so that entries which neither source lists any more are
  // removed.
  handleAll(deviceIntfStatusDir().get());
  handleAll(allIntfStatusDir());
  handleAll(allIntfStatusLocalDir());
}

void NetNsIntfStatusManager::handleIntfStatus(Quarn::IntfId const& intf) {
  auto status = allIntfStatusDir() ? allIntfStatusDir()->intfStatus(intf) : nullptr;
  // The general directory wins; the local one is asked only if that one is missing or has no
  // entry.
  if (!status && allIntfStatusLocalDir()) status = allIntfStatusLocalDir()->intfStatus(intf);
  if (status) {
    deviceIntfStatusDir()->intfStatusIs(intf, status);
  } else {
    deviceIntfStatusDir()->intfStatusDel(intf);
  }
}

}  // namespace Interface
