#pragma once

// The text forms of values. A class takes part with an `operator<<` and a static `fromText`, an
// enumeration through KEL_ENUM_NAMES.

#include <concepts>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/kel/Preprocessor.h"
#include "platform/kel/Types.h"

namespace Kel {

// The pieces as their stream operators write them, with nothing between. Flags come out as 1 or 0,
// bytes as numbers.
template <class... Pieces>
std::string concat(Pieces const&... pieces) {
  std::ostringstream out;
  out.precision(12);
  [[maybe_unused]] auto const write = [&out]<class Piece>(Piece const& piece) {
    if constexpr (std::same_as<Piece, U8>) {
      out << unsigned{piece};
    } else {
      out << piece;
    }
  };
  (write(pieces), ...);
  return std::move(out).str();
}

// The names with commas between, for a message that says what would have been accepted.
std::string listOf(std::span<std::string_view const> names);

// The `count` comma-separated fields of a record; raises a range error that shows `form` otherwise.
std::vector<std::string_view> splitFields(std::string_view text, std::size_t count,
                                          std::string_view form);

struct Enumerator {
  std::string_view name;
  S64 value;
};

namespace Detail {
std::string doubleToText(double value);
std::ostream& writeEnumerator(std::ostream& out, S64 value, std::span<Enumerator const> names);
std::string enumeratorText(S64 value, std::span<Enumerator const> names);
bool boolFromText(std::string_view text);
double doubleFromText(std::string_view text);
S64 signedFromText(std::string_view text, S64 min, S64 max);
U64 unsignedFromText(std::string_view text, U64 max);
S64 enumeratorFromText(std::string_view text, S64 min, S64 max, std::span<Enumerator const> names);

// `stp_` is called "stp".
constexpr std::string_view enumeratorName(std::string_view identifier) {
  return identifier.ends_with('_') ? identifier.substr(0, identifier.size() - 1) : identifier;
}
}  // namespace Detail

// As a trace or a log line shows the value.
template <class T>
std::string valueToString(T const& value) {
  return concat(value);
}

// A number that a stream writes in decimal: bytes count as numbers, as in `concat`, characters not.
template <class T>
concept DecimalNumber =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
    !std::same_as<T, signed char> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// An enumeration that KEL_ENUM_NAMES has given its names.
template <class T>
concept NamedEnumeration = std::is_enum_v<T> && requires(T value) {
  { enumerators(value) } -> std::same_as<std::span<Enumerator const>>;
};

// As the generic interface shows the value and reads it back. Numbers and named enumerators are
// written as a stream would write them, without one.
template <class T>
std::string valueToStrep(T const& value) {
  if constexpr (std::same_as<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::floating_point<T>) {
    return Detail::doubleToText(value);
  } else if constexpr (DecimalNumber<T>) {
    return std::to_string(value);
  } else if constexpr (NamedEnumeration<T>) {
    return Detail::enumeratorText(static_cast<S64>(value), enumerators(value));
  } else {
    return concat(value);
  }
}

// Raises a range error unless the whole text is a value of the type.
template <class T>
T valueFromStrep(std::string_view text) {
  if constexpr (std::same_as<T, bool>) {
    return Detail::boolFromText(text);
  } else if constexpr (std::floating_point<T>) {
    return Detail::doubleFromText(text);
  } else if constexpr (std::unsigned_integral<T>) {
    return static_cast<T>(Detail::unsignedFromText(text, std::numeric_limits<T>::max()));
  } else if constexpr (std::signed_integral<T>) {
    using Limits = std::numeric_limits<T>;
    return static_cast<T>(Detail::signedFromText(text, Limits::min(), Limits::max()));
  } else if constexpr (std::is_enum_v<T>) {
    using Limits = std::numeric_limits<std::underlying_type_t<T>>;
    return T(Detail::enumeratorFromText(text, Limits::min(), Limits::max(), enumerators(T())));
  } else {
    return T::fromText(text);
  }
}

}  // namespace Kel

// Gives an enumeration its text forms; use it in the enumeration's namespace. A value without a
// name is written and read as its number, so the enumeration needs a fixed underlying type.
#define KEL_ENUM_NAMES(Enum, ...)                                                             \
  inline std::span<::Kel::Enumerator const> enumerators(Enum) {                               \
    static constexpr ::Kel::Enumerator names[] = {                                            \
        KEL_FOR_EACH(KEL_DETAIL_ENUMERATOR, Enum, __VA_ARGS__)};                              \
    return names;                                                                             \
  }                                                                                           \
  inline std::ostream& operator<<(std::ostream& out, Enum value) {                            \
    return ::Kel::Detail::writeEnumerator(out, static_cast<S64>(value), enumerators(Enum())); \
  }                                                                                           \
  static_assert(std::is_enum_v<Enum>)

#define KEL_DETAIL_ENUMERATOR(Enum, name) \
  ::Kel::Enumerator { ::Kel::Detail::enumeratorName(#name), static_cast<S64>(Enum::name) }
