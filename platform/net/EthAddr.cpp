#include "platform/net/EthAddr.h"

#include "platform/kel/Exception.h"
#include "platform/kel/Text.h"
#include "platform/net/Hex.h"

namespace Quarn {

EthAddr EthAddr::fromText(std::string_view text) {
  Bytes bytes{};
  bool isValid = text.size() == 3 * bytes.size() - 1;
  for (std::size_t i = 0; isValid && i < bytes.size(); ++i) {
    auto const byte = bytesFromHex(text.substr(3 * i, 2));
    isValid = byte && (i == 0 || text[3 * i - 1] == ':');
    if (isValid) bytes[i] = byte->front();
  }
  if (!isValid) {
    Kel::throwRangeException(
        Kel::concat("expected a MAC address like 02:00:00:00:00:01, not \"", text, '"'));
  }
  return EthAddr(bytes);
}

std::ostream& operator<<(std::ostream& out, EthAddr const& addr) {
  char const* separator = "";
  for (U8 const byte : addr.bytes()) {
    out << separator << hexFromBytes(std::string(1, static_cast<char>(byte)));
    separator = ":";
  }
  return out;
}

}  // namespace Quarn
