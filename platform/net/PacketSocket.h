#pragma once

#include <string_view>

#include "platform/kel/Types.h"

namespace Quarn {

// An open, non-blocking AF_PACKET socket on one device. Both kinds raise `std::system_error` for a
// missing device or privilege.
class PacketSocket {
 public:
  PacketSocket(PacketSocket const&) = delete;
  PacketSocket& operator=(PacketSocket const&) = delete;

  int file() const { return file_; }
  int deviceIndex() const { return deviceIndex_; }  // The device's when the socket was opened.
  // Whether the socket is still bound to that device: the kernel unbinds the sockets of a device
  // that is deleted, even should a new device of the name get the same index.
  bool isBound() const;

 protected:
  PacketSocket(std::string_view device, U16 receivedProtocol);
  ~PacketSocket();

  void optionIs(int level, int option, int value) const;

 private:
  PacketSocket();

  int file_;
  int deviceIndex_ = 0;
};

// Receives nothing. It sends past the device's queueing discipline, which would take a frame for a
// link that is down and report success. A capture on the device therefore does not show its frames.
struct SendingSocket : PacketSocket {
  SendingSocket(std::string_view device, U32 priority);
};

// Gets all that arrives on the device.
struct ReceivingSocket : PacketSocket {
  explicit ReceivingSocket(std::string_view device);
};

}  // namespace Quarn
