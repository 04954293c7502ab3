#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quarn {

// Two lower-case digits per byte.
std::string hexFromBytes(std::string_view bytes);

// None unless the text is pairs of hexadecimal digits.
std::optional<std::string> bytesFromHex(std::string_view text);

}  // namespace Quarn
