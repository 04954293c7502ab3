/*
 * Brings the collection of open sockets in line with the wanted interfaces, one interface at a
 * time. An interface whose socket cannot be opened goes into `unopened`, and a timer tries those
 * again and checks the open real sockets for a lost device. The timer is armed again only while
 * there is such work; simulated sockets never start it.
 */
#include "platform/interface/EthDevPamManager.h"

#include <system_error>

#include "platform/kel/Introspection.h"
#include "platform/kel/Log.h"
#include "platform/net/SimulatedPam.h"
#include "platform/net/SocketPam.h"

namespace Interface {
namespace {

// Shared by the whole process; a change affects only the sockets opened later.
bool isOnWire = false;

Kel::LogHandle PACKET_SOCKET_UNAVAILABLE({
    .name = "PACKET_SOCKET_UNAVAILABLE",
    .severity = Kel::LogSeverity::warning,
    .format = "Cannot open a packet socket on %s: %s.",
    .explanation = "No frames can be sent on the interface.",
    .recommendedAction = "Make sure that a network device has the name of the interface, and that "
                         "the process has the capabilities CAP_NET_RAW and CAP_NET_ADMIN.",
});

Kel::LogHandle PACKET_SOCKET_LOST({
    .name = "PACKET_SOCKET_LOST",
    .severity = Kel::LogSeverity::warning,
    .format = "The packet socket on %s has lost its network device.",
    .explanation = "The device was deleted, or another device has its name now. No frames can be "
                   "sent on the interface until a socket is opened on the device of its name.",
    .recommendedAction = "None: the socket is opened again once a network device has the name of "
                         "the interface.",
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
  // Walking the collection as well reaches the sockets whose interface is no longer wanted.
  for (auto const& [intf, pam] : pamCollection()->intfPam()) handleIntf(intf);
  for (auto const& [intf, desired] : desiredIntfDir()->intf()) handleIntf(intf);
}

void EthDevPamManager::handleIntf(Quarn::IntfId const& intf) {
  auto const device = deviceIntfStatusDir()->intfStatus(intf);
  if (!enabled() || !device || !desiredIntfDir()->intf(intf)) {
    // With the failure forgotten, a later request for the interface logs its first failure again.
    unopenedDel(intf);
    pamCollection()->intfPamDel(intf);
    return;
  }
  if (pamCollection()->intfPam(intf)) return;
  auto const pam = open(intf, device->name());
  if (!pam) return;
  pamCollection()->intfPamIs(intf, pam);
  if (Kel::dynamicCast<Quarn::SocketPam>(pam)) reopenTimerArm();
}

// Runs while there are real sockets to watch or to open.
void EthDevPamManager::handleReopen() {
  bool isWatching = false;
  for (auto const& [intf, pam] : pamCollection()->intfPam()) {
    auto const socket = Kel::dynamicCast<Quarn::SocketPam>(pam);
    if (!socket) continue;
    if (!socket->isDeviceLost()) {
      isWatching = true;
      continue;
    }
    // Unopened, it is opened again without the message of a socket that cannot be opened.
    Kel::log(PACKET_SOCKET_LOST, socket->name());
    unopenedIs(intf, true);
    pamCollection()->intfPamDel(intf);
  }
  // The lost sockets have left the collection by now; were they still in it, `handleIntf` would
  // take them as open and return early.
  for (auto const& [intf, unopened] : unopened()) handleIntf(intf);
  if (isWatching) reopenTimerArm();
}

void EthDevPamManager::reopenTimerArm() {
  // An armed timer keeps its deadline, so several failing interfaces share one retry and cannot
  // push it back.
  if (reopenTimer_.timeMin() == Kel::endOfTime) reopenTimer_.timeMinIs(Kel::now() + reopenDelay);
}

Kel::Ptr<Quarn::Pam> EthDevPamManager::open(Quarn::IntfId const& intf, Kel::Name const& device) {
  if (!isOnWire) return Quarn::SimulatedPam::SimulatedPamIs(device);
  try {
    auto pam = Quarn::SocketPam::SocketPamIs(device, sockPrio(), rxBurst());
    unopenedDel(intf);
    return pam;
  } catch (std::system_error const& error) {
    // If opening fails at 10 s and again at 11 s, only the first failure is logged, because the
    // second finds the interface in `unopened`. The entry must therefore be made after this test.
    if (!unopened(intf)) Kel::log(PACKET_SOCKET_UNAVAILABLE, device, error.code().message());
    unopenedIs(intf, true);
    reopenTimerArm();
    return nullptr;
  }
}

}  // namespace Interface
