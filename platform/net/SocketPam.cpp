#include "platform/net/SocketPam.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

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
  if (send(sender_.file(), pkt.data().data(), pkt.bytes(), 0) < 0) txFailuresInc(1);
}

// A link that goes down leaves an error on the socket. The first `recv` takes that, too.
Kel::Ptr<Pkt> SocketPam::rxPkt() {
  ssize_t const size = recv(receiver_.file(), nullptr, 0, MSG_PEEK | MSG_TRUNC);
  if (size < 0) return nullptr;
  Kel::Ptr<Pkt> pkt = globalPktManager()->newPkt();
  pkt->newSharedHeadData(static_cast<std::size_t>(size));
  return recv(receiver_.file(), pkt->data().data(), pkt->bytes(), 0) < 0 ? nullptr : pkt;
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
