#include "platform/net/Hex.h"

#include <charconv>

#include "platform/kel/Types.h"

namespace Quarn {

std::string hexFromBytes(std::string_view bytes) {
  constexpr std::string_view digits = "0123456789abcdef";
  std::string text;
  for (U8 const byte : bytes) text.append({digits[byte >> 4], digits[byte & 15]});
  return text;
}

std::optional<std::string> bytesFromHex(std::string_view text) {
  std::string bytes;
  for (; text.size() >= 2; text.remove_prefix(2)) {
    U8 byte = 0;
    if (std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2) break;
    bytes.push_back(static_cast<char>(byte));
  }
  return text.empty() ? std::optional(bytes) : std::nullopt;
}

}  // namespace Quarn
