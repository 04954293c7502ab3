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
    unopenedDel(intf);
    pamCollection()->intfPamDel(intf);
    return;
  }
  if (pamCollection()->intfPam(intf)) return;
  if (auto const pam = open(intf, device->name())) pamCollection()->intfPamIs(intf, pam);
}

void EthDevPamManager::handleReopen() {
  for (auto const& [intf, unopened] : unopened()) handleIntf(intf);
}

Kel::Ptr<Quarn::Pam> EthDevPamManager::open(Quarn::IntfId const& intf, Kel::Name const& device) {
  if (!isOnWire) return Quarn::SimulatedPam::SimulatedPamIs(device);
  try {
    auto pam = Quarn::SocketPam::SocketPamIs(device, sockPrio(), rxBurst());
    unopenedDel(intf);
    return pam;
  } catch (std::system_error const& error) {
    if (!unopened(intf)) Kel::log(PACKET_SOCKET_UNAVAILABLE, device, error.code().message());
    unopenedIs(intf, true);
    if (reopenTimer_.timeMin() == Kel::endOfTime) reopenTimer_.timeMinIs(Kel::now() + reopenDelay);
    return nullptr;
  }
}

}  // namespace Interface
