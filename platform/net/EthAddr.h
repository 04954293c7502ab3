#pragma once

#include <array>
#include <compare>
#include <cstring>
#include <iosfwd>
#include <string_view>

#include "platform/kel/Hash.h"

namespace Quarn {

// A MAC address. All-zero, the default, means none.
class EthAddr {
 public:
  using Bytes = std::array<U8, 6>;

  constexpr EthAddr() = default;
  constexpr explicit EthAddr(Bytes const& bytes) : bytes_(bytes) {}

  // Six pairs of hexadecimal digits with colons between.
  static EthAddr fromText(std::string_view text);

  Bytes const& bytes() const { return bytes_; }
  bool isZero() const { return *this == EthAddr(); }

  U32 hash() const {
    U64 bits = 0;
    for (U8 const byte : bytes_) bits = bits << 8 | byte;
    return Kel::hashBits(bits);
  }

  auto operator<=>(EthAddr const&) const = default;
  bool operator==(EthAddr const& other) const { return number() == other.number(); }

 private:
  // The six bytes in one word, so that telling addresses apart takes a load or two and no call.
  U64 number() const {
    U64 bits = 0;
    std::memcpy(&bits, bytes_.data(), bytes_.size());
    return bits;
  }

  Bytes bytes_{};
};

std::ostream& operator<<(std::ostream& out, EthAddr const& addr);

}  // namespace Quarn
