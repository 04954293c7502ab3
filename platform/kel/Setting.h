#pragma once

// Tables of the settings that one `T` takes from another. One table serves construction and
// re-pointing (`copySettings`) and a reactor's `onAttribute` (`copySetting`).

#include <type_traits>

#include "platform/kel/Types.h"

namespace Kel {

template <class T>
struct Setting {
  AttributeId id;
  void (*copy)(T const* source, T& dest);
};

// Copies every setting in the table's order. Without a source each gets its fallback.
template <class Table, class Source, class Dest>
void copySettings(Table const& table, Source const* source, Dest& dest) {
  for (auto const& setting : table) setting.copy(source, dest);
}

// Copies one attribute, if the table has it.
template <class Table, class Source, class Dest>
void copySetting(Table const& table, AttributeId id, Source const* source, Dest& dest) {
  for (auto const& setting : table) {
    if (setting.id == id) setting.copy(source, dest);
  }
}

}  // namespace Kel

// A row for attribute `x` of `T`. The optional last argument is the fallback, zero if left out.
#define KEL_SETTING(T, x, ...)                               \
  ::Kel::Setting<T> {                                        \
    T::kelId_##x, [](T const* source, T& dest) {             \
      using Value = std::remove_cvref_t<decltype(dest.x())>; \
      dest.x##Is(source ? source->x() : Value{__VA_ARGS__}); \
    }                                                        \
  }
