#include "platform/net/SocketPam.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "platform/kel/Introspection.h"

namespace Quarn {

KEL_DEFINE_TYPE(SocketPam);

SocketPam::SocketPam(Kel::Name const& name, U32 sockPrio, U32 rxBurst)
    : Pam(name),
      sockPrio_(sockPrio),
      rxBurst_(rxBurst),
      sender_(name.view(), sockPrio),
      receiver_(name.view()),
      watcher_(receiver_.file(), [this] { handleReadable(); }) {}

void SocketPam::txPkt(Pkt const& pkt) {
  if (send(sender_.file(), pkt.data().data(), pkt.bytes(), 0) >= 0) return;
  txFailuresInc(1);
  failureIs(errno);
}

// A link that goes down leaves an error on the socket. The first `recv` takes that, too.
Kel::Ptr<Pkt> SocketPam::rxPkt() {
  ssize_t const size = recv(receiver_.file(), nullptr, 0, MSG_PEEK | MSG_TRUNC);
  if (size < 0) {
    failureIs(errno);
    return nullptr;
  }
  Kel::Ptr<Pkt> pkt = globalPktManager()->newPkt();
  pkt->newSharedHeadData(static_cast<std::size_t>(size));
  if (recv(receiver_.file(), pkt->data().data(), pkt->bytes(), 0) >= 0) return pkt;
  failureIs(errno);
  return nullptr;
}

bool SocketPam::isDeviceLost() {
  if (!isDeviceGone_) {
    auto const index = static_cast<int>(if_nametoindex(std::string(name().view()).c_str()));
    isDeviceGone_ = index != sender_.deviceIndex() || !sender_.isBound();
  }
  return isDeviceGone_;
}

// The kernel unbinds the sockets of a device that is deleted, and their sends fail with ENXIO from
// then on, even should a new device of the name get the old index. Other failures, such as those
// of a link that is down, say nothing certain.
void SocketPam::failureIs(int error) {
  if (error == ENXIO || error == ENODEV) isDeviceGone_ = true;
}

void SocketPam::handleReadable() {
  Kel::Ptr<SocketPam> const self = this;
  U32 notified = 0;
  do {
    readableCountInc(1);
  } while (++notified < rxBurst() && hasPacket());
}

bool SocketPam::hasPacket() const {
  int size = 0;
  return ioctl(receiver_.file(), FIONREAD, &size) == 0 && size > 0;
}

}  // namespace Quarn
