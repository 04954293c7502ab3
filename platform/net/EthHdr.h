#pragma once

// Writers of the Ethernet headers. Each is a view of a packet that must be long enough for it.

#include <algorithm>
#include <span>

#include "platform/net/EthAddr.h"

namespace Quarn {

inline constexpr U16 ethTypeDot1Q = 0x8100;

// A 16-bit field in network byte order.
class NetU16 {
 public:
  explicit NetU16(std::span<U8, 2> bytes) : bytes_(bytes) {}

  void valueIs(U16 value) {
    bytes_[0] = static_cast<U8>(value >> 8);
    bytes_[1] = static_cast<U8>(value);
  }

 private:
  std::span<U8, 2> bytes_;
};

struct Eth8021QTagControl {
  constexpr U16 value() const {
    return static_cast<U16>((priority & 7) << 13 | (dropEligible ? 1 << 12 : 0) | (vlanId & 0xfff));
  }

  U8 priority = 0;
  bool dropEligible = false;
  U16 vlanId = 0;
};

class EthHdr {
 public:
  static constexpr std::size_t size = 14;

  explicit EthHdr(std::span<U8> frame) : bytes_(frame.first<size>()) {}

  void dstIs(EthAddr const& addr) { addrIs(bytes_.subspan<0, 6>(), addr); }
  void srcIs(EthAddr const& addr) { addrIs(bytes_.subspan<6, 6>(), addr); }
  void typeOrLenIs(U16 typeOrLen) { NetU16(bytes_.subspan<12, 2>()).valueIs(typeOrLen); }

 private:
  static void addrIs(std::span<U8, 6> field, EthAddr const& addr) {
    std::copy(addr.bytes().begin(), addr.bytes().end(), field.begin());
  }

  std::span<U8, size> bytes_;
};

// What follows an Ethernet header of type `ethTypeDot1Q`.
class Eth8021QHdr {
 public:
  static constexpr std::size_t size = 4;

  explicit Eth8021QHdr(std::span<U8> frame) : bytes_(frame.subspan<EthHdr::size, size>()) {}

  void tagControlIs(Eth8021QTagControl tag) { NetU16(bytes_.first<2>()).valueIs(tag.value()); }
  void typeOrLenIs(U16 typeOrLen) { NetU16(bytes_.last<2>()).valueIs(typeOrLen); }

 private:
  std::span<U8, size> bytes_;
};

}  // namespace Quarn
