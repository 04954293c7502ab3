#pragma once

// Building a child from its construction values, and telling whether a child that exists was built
// from the same ones. A class lists them with KEL_BUILT_FROM.

#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/kel/Exception.h"
#include "platform/kel/Ptr.h"
#include "platform/kel/Text.h"

namespace Kel {

class ActivityConfig;
class Entity;

namespace Model {

// A construction value: its name, and how to read it back from the object.
template <class T, class Read>
struct Parameter {
  using Type = std::remove_cvref_t<std::invoke_result_t<Read, T const&>>;
  static constexpr bool isActivity = std::is_same_v<Type, Ptr<ActivityConfig>>;

  std::string_view name;
  Read read;
};

template <class T, class Read>
constexpr Parameter<T, Read> parameter(std::string_view name, Read read) {
  return {name, read};
}

template <class T>
constexpr auto parametersOf() {
  if constexpr (requires { T::template kelParameters<T>(); }) {
    return T::template kelParameters<T>();
  } else {
    return std::tuple();
  }
}

template <class T, std::size_t I>
using ParameterOf = std::tuple_element_t<I, decltype(parametersOf<T>())>;

template <class T>
inline constexpr std::size_t parameterCount = std::tuple_size_v<decltype(parametersOf<T>())>;

// Calls `onDifference(name, given, held)` if the object was built from another value. An activity
// is not compared: the object takes it over.
template <class T, class P, class Given, class OnDifference>
void compareOne(T& object, P const& parameter, Given const& given,
                OnDifference const& onDifference) {
  if constexpr (P::isActivity) {
    object.kelFwkActivityIs(given);
  } else if constexpr (Reference<typename P::Type>) {
    Ptr<TargetOf<typename P::Type> const> const held = parameter.read(object);
    if (held != given) onDifference(parameter.name, decltype(held)(given), held);
  } else {
    typename P::Type const value(given);
    typename P::Type const held = parameter.read(object);
    if (value != held) onDifference(parameter.name, value, held);
  }
}

template <class T, class OnDifference, class... Args>
void compare(T& object, OnDifference const& onDifference, Args const&... args) {
  static_assert(sizeof...(Args) <= parameterCount<T>, "KEL_BUILT_FROM lists too few values");
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (compareOne(object, std::get<I>(parametersOf<T>()), args, onDifference), ...);
  }
  (std::index_sequence_for<Args...>());
}

template <class T, class... Args>
bool isBuiltFrom(T& object, Args const&... args) {
  bool same = true;
  compare(
      object, [&](auto const&...) { same = false; }, args...);
  return same;
}

// Raises the name-in-use error for the first value that differs.
template <class T, class... Args>
void requireBuiltFrom(T& object, Args const&... args) {
  auto const refuse = []<class V>(std::string_view name, V const& given, V const& held) {
    if constexpr (Reference<V>) {
      throwNameInUseException(name, valueToStrepOfRawPtr(given.base()),
                              valueToStrepOfRawPtr(held.base()));
    } else {
      throwNameInUseException(name, Kel::valueToStrep(given), Kel::valueToStrep(held));
    }
  };
  compare(object, refuse, args...);
}

// A child's key is its first construction value after the activity, or the key of that object.
template <class Key, class T, class... Args>
Key keyOf(Args const&... args) {
  auto const& first = std::get < ParameterOf<T, 0>::isActivity ? 1 : 0 > (std::tie(args...));
  if constexpr (std::is_constructible_v<Key, decltype(first)>) {
    return Key(first);
  } else {
    return first->fwkKey();
  }
}

// Builds a child. One whose constructor takes a last, further argument gets its owner there; an
// entity gets an owning entity as its parent.
template <class T, class Owner, class... Args>
Ptr<T> makeChild(Owner* owner, Args const&... args) {
  Ptr<T> child;
  if constexpr (std::is_constructible_v<T, Args const&...>) {
    child = make<T>(args...);
  } else {
    child = make<T>(args..., owner);
  }
  if constexpr (std::is_base_of_v<Entity, T> && std::is_base_of_v<Entity, Owner>) {
    child->parentIs(owner);
  }
  return child;
}

}  // namespace Model
}  // namespace Kel
