#pragma once

#include "platform/kel/ActivityManager.h"
#include "platform/net/PacketSocket.h"
#include "platform/net/Pam.h"

namespace Quarn {

// Packet access through real sockets. While packets wait it notifies on every pass of the loop, up
// to `rxBurst` times, so that a flood cannot starve the timers.
class SocketPam : public Pam {
 public:
  KEL_TYPE(SocketPam, Pam);
  KEL_BUILT_FROM(name, sockPrio, rxBurst);

  // Raises `std::system_error` for a missing device or privilege.
  SocketPam(Kel::Name const& name, U32 sockPrio, U32 rxBurst);

  void txPkt(Pkt const& pkt) override;
  Kel::Ptr<Pkt> rxPkt() override;

  // Whether the device that the socket was opened on has gone, also when it was made again under
  // its index, or another device has its name now, as when it was renamed and a new one made under
  // its name. Asks the kernel for the index of the name and for the socket's binding, once a call.
  bool isDeviceLost();

  KEL_READONLY(U32, sockPrio);
  KEL_READONLY(U32, rxBurst);

 private:
  void handleReadable();
  bool hasPacket() const;
  void failureIs(int error);

  // Two sockets, because the kernel wakes whoever watches a socket after every frame sent on it.
  SendingSocket sender_;
  ReceivingSocket receiver_;
  Kel::FileWatcher watcher_;
  bool isDeviceGone_ = false;
};

}  // namespace Quarn
