#include "platform/kel/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/kel/Exception.h"

namespace Kel {
namespace {

template <class Number>
std::optional<Number> numberFromText(std::string_view text, Number min, Number max) {
  Number number{};
  char const* const end = text.data() + text.size();
  auto const [stop, error] = std::from_chars(text.data(), end, number);
  bool const isValid = error == std::errc() && stop == end && number >= min && number <= max;
  return isValid ? std::optional(number) : std::nullopt;
}

template <class... Pieces>
[[noreturn]] void refuse(std::string_view text, Pieces const&... expected) {
  throwRangeException(concat("expected ", expected..., ", not \"", text, '"'));
}

}  // namespace

std::string listOf(std::span<std::string_view const> names) {
  std::string list;
  for (std::string_view const name : names) list.append(list.empty() ? "" : ", ").append(name);
  return list.empty() ? "none" : list;
}

std::vector<std::string_view> splitFields(std::string_view text, std::size_t count,
                                          std::string_view form) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0; start <= text.size(); start += fields.back().size() + 1) {
    fields.push_back(text.substr(start, text.find(',', start) - start));
  }
  if (fields.size() != count) refuse(text, form);
  return fields;
}

namespace Detail {

std::string doubleToText(double value) {
  std::array<char, 32> text{};
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr};
}

std::ostream& writeEnumerator(std::ostream& out, S64 value, std::span<Enumerator const> names) {
  for (Enumerator const& enumerator : names) {
    if (enumerator.value == value) return out << enumerator.name;
  }
  return out << value;
}

std::string enumeratorText(S64 value, std::span<Enumerator const> names) {
  for (Enumerator const& enumerator : names) {
    if (enumerator.value == value) return std::string(enumerator.name);
  }
  return std::to_string(value);
}

bool boolFromText(std::string_view text) {
  if (text != "true" && text != "false") refuse(text, "true or false");
  return text == "true";
}

double doubleFromText(std::string_view text) {
  double const max = std::numeric_limits<double>::max();
  if (auto const number = numberFromText(text, -max, max)) return *number;
  refuse(text, "a number");
}

S64 signedFromText(std::string_view text, S64 min, S64 max) {
  if (auto const number = numberFromText(text, min, max)) return *number;
  if (max == std::numeric_limits<S64>::max()) refuse(text, "a whole number");
  refuse(text, "a number from ", min, " to ", max);
}

U64 unsignedFromText(std::string_view text, U64 max) {
  if (auto const number = numberFromText<U64>(text, 0, max)) return *number;
  refuse(text, "a number from 0 to ", max);
}

S64 enumeratorFromText(std::string_view text, S64 min, S64 max, std::span<Enumerator const> names) {
  std::vector<std::string_view> accepted;
  for (Enumerator const& enumerator : names) {
    if (enumerator.name == text) return enumerator.value;
    accepted.push_back(enumerator.name);
  }
  if (auto const number = numberFromText(text, min, max)) return *number;
  refuse(text, listOf(accepted), " or a number");
}

}  // namespace Detail
}  // namespace Kel
