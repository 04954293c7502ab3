#pragma once

#include <concepts>
#include <string_view>

#include "platform/kel/Types.h"

namespace Kel {

constexpr U32 bitReverse(U32 bits) {
  bits = (bits & 0x55555555) << 1 | (bits >> 1 & 0x55555555);
  bits = (bits & 0x33333333) << 2 | (bits >> 2 & 0x33333333);
  bits = (bits & 0x0f0f0f0f) << 4 | (bits >> 4 & 0x0f0f0f0f);
  return __builtin_bswap32(bits);
}

// Every bit of the result depends on every bit of the argument.
constexpr U32 hashBits(U64 bits) {
  bits = (bits ^ bits >> 32) * 0x9e3779b97f4a7c15;
  bits = (bits ^ bits >> 32) * 0x9e3779b97f4a7c15;
  return static_cast<U32>(bits >> 32);
}

constexpr U32 hashText(std::string_view text) {
  U64 bits = 0xcbf29ce484222325;
  for (char const byte : text) bits = (bits ^ static_cast<U8>(byte)) * 0x100000001b3;
  return hashBits(bits);
}

// A key's hash depends on its value alone, so that every run walks its collections alike.
template <class Key>
U32 hashOf(Key const& key) {
  if constexpr (std::integral<Key>) {
    return static_cast<U32>(key);
  } else {
    return key.hash();
  }
}

}  // namespace Kel
