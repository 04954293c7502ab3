#pragma once

#include <ostream>
#include <string_view>

#include "platform/kel/Exception.h"
#include "platform/kel/String.h"

namespace Quarn {

inline constexpr std::string_view DEFAULT_NS = "default";

// The name of a network namespace.
class NamespaceName {
 public:
  NamespaceName() = default;
  explicit NamespaceName(std::string_view text) : bytes_(text) {
    if (text.size() > 150) Kel::throwRangeException("NamespaceName::bytes > 150 not allowed");
  }

  static NamespaceName fromText(std::string_view text) { return NamespaceName(text); }

  bool operator==(NamespaceName const&) const = default;
  friend std::ostream& operator<<(std::ostream& out, NamespaceName const& name) {
    return out << name.bytes_;
  }

 private:
  Kel::String8 bytes_;
};

}  // namespace Quarn
