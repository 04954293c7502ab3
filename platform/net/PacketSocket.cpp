#include "platform/net/PacketSocket.h"

#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace Quarn {
namespace {

constexpr U16 noProtocol = 0;

void require(bool succeeded) {
  if (!succeeded) throw std::system_error(errno, std::generic_category());
}

}  // namespace

// Without a protocol, the socket receives nothing until it is bound to its device.
PacketSocket::PacketSocket()
    : file_(socket(AF_PACKET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, noProtocol)) {
  require(file_ >= 0);
}

PacketSocket::PacketSocket(std::string_view device, U16 receivedProtocol) : PacketSocket() {
  sockaddr_ll address{};
  address.sll_family = AF_PACKET;
  address.sll_protocol = htons(receivedProtocol);
  deviceIndex_ = static_cast<int>(if_nametoindex(std::string(device).c_str()));
  require(deviceIndex_ != 0);
  address.sll_ifindex = deviceIndex_;
  require(bind(file_, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0);
}

PacketSocket::~PacketSocket() { close(file_); }

bool PacketSocket::isBound() const {
  sockaddr_ll address{};
  socklen_t size = sizeof address;
  if (getsockname(file_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return true;
  return address.sll_ifindex == deviceIndex_;
}

void PacketSocket::optionIs(int level, int option, int value) const {
  require(setsockopt(file_, level, option, &value, sizeof value) == 0);
}

SendingSocket::SendingSocket(std::string_view device, U32 priority)
    : PacketSocket(device, noProtocol) {
  optionIs(SOL_SOCKET, SO_PRIORITY, static_cast<int>(priority));
  optionIs(SOL_PACKET, PACKET_QDISC_BYPASS, 1);
}

ReceivingSocket::ReceivingSocket(std::string_view device) : PacketSocket(device, ETH_P_ALL) {
  optionIs(SOL_PACKET, PACKET_IGNORE_OUTGOING, 1);
}

}  // namespace Quarn
