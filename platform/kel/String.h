#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "platform/kel/Types.h"

namespace Kel {

// An immutable byte string, one pointer wide. Equal strings share one counted copy, freed with its
// last user, so copying, hashing and testing for equality never read the text. Making a string
// from text costs a table look-up: keep the ones that a hot path needs.
class String {
 public:
  String() = default;
  String(std::string_view text);
  String(std::string const& text) : String(std::string_view(text)) {}
  String(char const* text) : String(std::string_view(text)) {}

  String(String const& other) noexcept : shared_(other.shared_) {
    if (shared_) ++shared_->references;
  }
  String(String&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
  String& operator=(String other) noexcept {
    std::swap(shared_, other.shared_);
    return *this;
  }
  ~String() {
    if (shared_ && --shared_->references == 0) release(shared_);
  }

  static String fromText(std::string_view text) { return text; }

  std::string_view view() const {
    return shared_ ? std::string_view(static_cast<Shared const*>(shared_)->text) : "";
  }
  bool empty() const { return !shared_; }
  bool startsWith(String const& prefix) const { return view().starts_with(prefix.view()); }
  U32 hash() const { return shared_ ? shared_->hash : 0; }

  // A hash map may tell its keys by the pointer alone, and order them by `reversedHash`, which is
  // never all ones: a vacant slot holds `vacantWord`, whose is. See `OnePointerKey`.
  static constexpr bool isOnePointer = true;
  U32 reversedHash() const { return shared_ ? shared_->reversedHash : 0; }
  static std::uintptr_t vacantWord() { return reinterpret_cast<std::uintptr_t>(&vacant_); }

  bool operator==(String const& other) const = default;
  bool operator==(char const* text) const { return view() == text; }
  std::strong_ordering operator<=>(String const& other) const { return view() <=> other.view(); }

 private:
  // What a hash map reads of a key.
  struct Head {
    U32 references;
    U32 hash;
    U32 reversedHash;
  };
  struct Shared : Head {
    Shared* nextInBucket;
    std::string text;
  };
  class Table;

  static void release(Head* shared) noexcept;

  // One for the process, defined in one library: a copy per library would tell vacant slots apart.
  static Head vacant_;

  Head* shared_ = nullptr;
};

template <>
inline constexpr bool isTriviallyRelocatable<String> = true;

using String8 = String;
using Name = String;

std::ostream& operator<<(std::ostream& out, String const& string);

}  // namespace Kel
