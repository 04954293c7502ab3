#pragma once

// How a class counts its own attribute declarations while it is being compiled.
//
// Every declaration adds an overload of `kelEnd` that takes a higher `Rank` than the one before.
// A call with the highest rank picks the latest overload, and its result type says where the class
// stands: how many attributes it has so far, and which notifiee class has all their operations.

#include <type_traits>

#include "platform/kel/Types.h"

namespace Kel {

class NotifieeBase;

namespace Model {

template <int N>
struct Rank : Rank<N - 1> {};
template <>
struct Rank<0> {};
using TopRank = Rank<48>;

// Makes each declaration's call of `kelEnd` look different. In a class template, clang takes calls
// that look alike to have one result.
TopRank topRankAt(char const* attribute);

template <int N>
using Index = std::integral_constant<int, N>;

template <int Count, class NotifieeSoFar>
struct Position {
  static constexpr int count = Count;
  using Notifiee = NotifieeSoFar;
};

// Where a complete class ended.
template <class T>
using End = decltype(T::kelEnd(TopRank()));

// Where every hierarchy starts.
struct Origin {
  static constexpr int kelDepth = -1;
  static Position<0, NotifieeBase> kelEnd(Rank<0>);
};

constexpr AttributeId attributeId(int depth, int index) {
  return static_cast<AttributeId>(256 * depth + 2 + index);
}

}  // namespace Model
}  // namespace Kel
