#pragma once

#include <string>

#include "platform/kel/Types.h"

namespace Quarn {

// An open, non-blocking AF_PACKET socket that sends on one device and gets all that arrives there.
//
// It sends past the device's queueing discipline, which would take a frame for a link that is down
// and report success. A capture on the sending device therefore does not show its frames.
class PacketSocket {
 public:
  // Raises `std::system_error` for a missing device or privilege.
  PacketSocket(std::string const& device, U32 priority);
  PacketSocket(PacketSocket const&) = delete;
  PacketSocket& operator=(PacketSocket const&) = delete;
  ~PacketSocket();

  int file() const { return file_; }

 private:
  PacketSocket();
  void optionIs(int level, int option, int value) const;

  int file_;
};

}  // namespace Quarn
