#include "platform/interface/EthDevPamManager.h"

#include <system_error>

#include "platform/kel/Introspection.h"
#include "platform/kel/Log.h"
#include "platform/net/SimulatedPam.h"
#include "platform/net/SocketPam.h"

namespace Interface {
namespace {

bool isOnWire = false;

Kel::LogHandle PACKET_SOCKET_UNAVAILABLE({
    .name = "PACKET_SOCKET_UNAVAILABLE",
    .severity = Kel::LogSeverity::warning,
    .format = "Cannot open a packet socket on %s: %s.",
    .explanation = "No frames can be sent on the interface.",
    .recommendedAction = "Make sure that a network device has the name of the interface, and that "
                         "the process has the capabilities CAP_NET_RAW and CAP_NET_ADMIN.",
});

}  // namespace

KEL_DEFINE_TYPE(EthDevPamManager);

void EthDevPamManager::isOnWireIs(bool onWire) { isOnWire = onWire; }

void EthDevPamManager::enabledIs(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  handleIntf();
}

void EthDevPamManager::handleIntf() {
  for (auto const& [intf, pam] : pamCollection()->intfPam()) handleIntf(intf);
  for (auto const& [intf, desired] : desiredIntfDir()->intf()) handleIntf(intf);
}

void EthDevPamManager::handleIntf(Quarn::IntfId const& intf) {
  auto const device = deviceIntfStatusDir()->intfStatus(intf);
  if (!enabled() || !device || !desiredIntfDir()->intf(intf)) {
    pamCollection()->intfPamDel(intf);
    return;
  }
  if (pamCollection()->intfPam(intf)) return;
  if (auto const pam = open(device->name())) pamCollection()->intfPamIs(intf, pam);
}

Kel::Ptr<Quarn::Pam> EthDevPamManager::open(Kel::Name const& device) const {
  if (!isOnWire) return Quarn::SimulatedPam::SimulatedPamIs(device);
  try {
    return Quarn::SocketPam::SocketPamIs(device, sockPrio(), rxBurst());
  } catch (std::system_error const& error) {
    Kel::log(PACKET_SOCKET_UNAVAILABLE, device, error.code().message());
    return nullptr;
  }
}

}  // namespace Interface
