#pragma once

// Between typed values and the generic interface's.

#include <algorithm>
#include <type_traits>
#include <utility>

#include "platform/kel/Construction.h"
#include "platform/kel/GenericIf.h"

namespace Kel::Model {

template <class T>
T& objectAs(PtrInterface& object) {
  if constexpr (std::is_base_of_v<PtrInterface, T>) {
    return static_cast<T&>(object);
  } else {
    return static_cast<Boxed<T>&>(object).value;
  }
}

template <class V>
GenericValue toGeneric(V const& value) {
  if constexpr (Reference<V>) {
    return Ptr<TargetOf<V>>(value);
  } else {
    return Kel::valueToStrep(value);
  }
}

template <class V>
V fromGeneric(GenericValue const& value) {
  if constexpr (Reference<V>) {
    using Target = TargetOf<V>;
    auto* const object = dynamic_cast<Target*>(value.object.get());
    if (value.object ? !object : !value.text.empty() && value.text != "None") {
      throwRangeException(concat('"', value.text, "\" is not an object of the expected type"));
    }
    if (object && value.isConst && !std::is_const_v<Target>) {
      throwRangeException(concat('"', value.text, "\" is read-only"));
    }
    return object;
  } else {
    return valueFromStrep<V>(value.text);
  }
}

// Whether `T` can be built from its first `Count` construction values, followed by `Rest`.
template <class T, std::size_t Count, class... Rest>
inline constexpr bool canBuildFrom = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::is_constructible_v<T, typename ParameterOf<T, I>::Type..., Rest...>;
}
(std::make_index_sequence<Count>());

// A value may be left out if it is an activity or has a default in the constructor, which is zero.
template <class T, std::size_t I>
auto argument(GenericArguments const& arguments) {
  using P = ParameterOf<T, I>;
  std::string_view const name = std::get<I>(parametersOf<T>()).name;
  auto const given = arguments.find(name);
  if (given != arguments.end()) return fromGeneric<typename P::Type>(given->second);
  if (P::isActivity || canBuildFrom<T, I>) return typename P::Type();
  throw UnsupportedException(concat(T::kelType().name(), " needs a value for ", name));
}

// Calls `build` with T's construction values, in order.
template <class T, class Build>
auto withArguments(GenericArguments const& arguments, Build const& build) {
  KelType const& type = T::kelType();
  for (auto const& [name, value] : arguments) {
    if (std::count(type.parameters.begin(), type.parameters.end(), name) == 0) {
      GenericIf::throwUnknownArgException(type, name);
    }
  }
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return build(argument<T, I>(arguments)...);
  }
  (std::make_index_sequence<parameterCount<T>>());
}

}  // namespace Kel::Model
