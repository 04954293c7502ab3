#include "platform/net/PacketSocket.h"

#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Quarn {
namespace {

void require(bool succeeded) {
  if (!succeeded) throw std::system_error(errno, std::generic_category());
}

}  // namespace

// Without a protocol, the socket receives nothing until it is bound to its device.
PacketSocket::PacketSocket()
    : file_(socket(AF_PACKET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
  require(file_ >= 0);
}

PacketSocket::PacketSocket(std::string const& device, U32 priority) : PacketSocket() {
  sockaddr_ll address{};
  address.sll_family = AF_PACKET;
  address.sll_protocol = htons(ETH_P_ALL);
  address.sll_ifindex = static_cast<int>(if_nametoindex(device.c_str()));
  require(address.sll_ifindex != 0);
  optionIs(SOL_SOCKET, SO_PRIORITY, static_cast<int>(priority));
  optionIs(SOL_PACKET, PACKET_QDISC_BYPASS, 1);
  optionIs(SOL_PACKET, PACKET_IGNORE_OUTGOING, 1);
  require(bind(file_, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0);
}

PacketSocket::~PacketSocket() { close(file_); }

void PacketSocket::optionIs(int level, int option, int value) const {
  require(setsockopt(file_, level, option, &value, sizeof value) == 0);
}

}  // namespace Quarn
