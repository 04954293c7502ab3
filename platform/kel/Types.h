#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U32 = std::uint32_t;
using U64 = std::uint64_t;
using S32 = std::int32_t;
using S64 = std::int64_t;

namespace Kel {

using Seconds = double;

// Whether an object may move by a copy of its bytes, the old one being forgotten without its
// destructor: so may every trivially copyable one, and those of the types that say so.
template <class T>
inline constexpr bool isTriviallyRelocatable = std::is_trivially_copyable_v<T>;

// The deadline of a disarmed timer.
inline constexpr Seconds endOfTime = std::numeric_limits<Seconds>::infinity();

// Each class of a hierarchy numbers its attributes from 256 * depth + 2 in declaration order, so
// identifiers rise from base to subclass.
using AttributeId = U16;

}  // namespace Kel
