#pragma once

#include <compare>
#include <iosfwd>
#include <string_view>

#include "platform/net/EthAddr.h"

namespace Bridging {

// The key of an FDB entry. Its VLAN number is whatever the table's writer put there.
struct HostKey {
  // As in "10,02:00:00:00:00:07".
  static HostKey fromText(std::string_view text);

  U32 hash() const { return addr.hash() ^ Kel::hashBits(vlanId); }
  auto operator<=>(HostKey const&) const = default;

  U16 vlanId = 0;
  Quarn::EthAddr addr;
};

std::ostream& operator<<(std::ostream& out, HostKey const& key);

}  // namespace Bridging
