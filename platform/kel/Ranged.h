#pragma once

#include <compare>
#include <ostream>
#include <string_view>

#include "platform/kel/Exception.h"
#include "platform/kel/Text.h"

namespace Kel {

// Base of a 16-bit value type that refuses numbers outside its range with `Derived::rangeError`.
template <class Derived, U16 Min, U16 Max>
class Ranged {
 public:
  static constexpr U16 min = Min;
  static constexpr U16 max = Max;

  static constexpr bool isValid(S64 value) { return value >= min && value <= max; }
  static Derived fromText(std::string_view text) { return Derived(valueFromStrep<S64>(text)); }

  constexpr Ranged() = default;
  constexpr explicit Ranged(S64 value) : value_(static_cast<U16>(value)) {
    if (!isValid(value)) throwRangeException(Derived::rangeError);
  }

  constexpr U16 value() const { return value_; }
  constexpr U32 hash() const { return value_; }

  auto operator<=>(Ranged const&) const = default;
  friend std::ostream& operator<<(std::ostream& out, Ranged number) { return out << number.value_; }

 private:
  U16 value_ = min;
};

}  // namespace Kel
