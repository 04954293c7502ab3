#pragma once

#include <cstdint>
#include <iosfwd>
#include <utility>

#include "platform/kel/String.h"

namespace Quarn {

// An interface, identified by its name. The default is no interface.
class IntfId {
 public:
  IntfId() = default;
  explicit IntfId(Kel::String8 name) : name_(std::move(name)) {}

  static IntfId fromText(std::string_view text) { return IntfId(text); }

  Kel::String8 const& stringValue() const { return name_; }
  U32 hash() const { return name_.hash(); }
  static constexpr bool isOnePointer = Kel::String8::isOnePointer;
  U32 reversedHash() const { return name_.reversedHash(); }
  static std::uintptr_t vacantWord() { return Kel::String8::vacantWord(); }

  auto operator<=>(IntfId const&) const = default;

 private:
  Kel::String8 name_;
};

std::ostream& operator<<(std::ostream& out, IntfId const& intfId);

// The ports through which frames reach this switch's processor and its peer's.
class CpuIntfId {
 public:
  static bool isCpuIntfId(IntfId const& intfId) { return intfId == cpu || intfId == peerCpu; }

 private:
  static IntfId const cpu;
  static IntfId const peerCpu;
};

}  // namespace Quarn

namespace Kel {

template <>
inline constexpr bool isTriviallyRelocatable<Quarn::IntfId> = true;

}  // namespace Kel
