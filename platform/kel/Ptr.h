#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/kel/PtrInterface.h"

namespace Kel {

// A counted pointer to a runtime object. `T` need only be complete where the pointer is followed
// or made from a raw one.
template <class T>
class Ptr {
 public:
  using Target = T;

  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* object) noexcept : object_(const_cast<std::remove_const_t<T>*>(object)) { acquire(); }
  Ptr(Ptr const& other) noexcept : object_(other.object_) { acquire(); }
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  template <class U>
  requires std::is_convertible_v<U*, T*> Ptr(Ptr<U> other)
  noexcept : object_(std::exchange(other.object_, nullptr)) {}

  // The old object is released last, so its destructor finds the pointer already changed.
  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  ~Ptr() {
    if (object_ && --object_->references_ == 0) object_->destroy();
  }

  // Starts counting an object that has just come from `new`.
  static Ptr adopt(T* object) noexcept {
    Ptr pointer(object);
    pointer.object_->references_ -= PtrInterface::uncounted;
    return pointer;
  }

  T* get() const { return static_cast<T*>(object_); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return object_ != nullptr; }

  // The object, also where `T` is incomplete.
  PtrInterface* base() const { return object_; }

  template <class U>
  bool operator==(Ptr<U> const& other) const {
    return object_ == other.object_;
  }
  bool operator==(PtrInterface const* other) const { return object_ == other; }

  friend std::ostream& operator<<(std::ostream& out, Ptr const& pointer) {
    return Kel::operator<<(out, pointer.base());
  }

 private:
  template <class>
  friend class Ptr;

  void acquire() {
    if (object_) ++object_->references_;
  }

  PtrInterface* object_ = nullptr;
};

template <class T, class... Args>
Ptr<T> make(Args&&... args) {
  static_assert(alignof(T) <= Pool::alignment);
  return Ptr<T>::adopt(new T(std::forward<Args>(args)...));
}

// None if the object is not a `T`.
template <class T, class U>
Ptr<T> dynamicCast(Ptr<U> const& pointer) {
  return dynamic_cast<T*>(pointer.get());
}

namespace Detail {
template <class T>
struct PointerTraits {};
template <class T>
struct PointerTraits<T*> {
  using Target = T;
};
template <class T>
struct PointerTraits<Ptr<T>> {
  using Target = T;
};
}  // namespace Detail

// A counted or a raw pointer to a runtime object.
template <class T>
concept Reference = requires {
  typename Detail::PointerTraits<T>::Target;
};

template <Reference T>
using TargetOf = typename Detail::PointerTraits<T>::Target;

template <class T>
inline constexpr bool isTriviallyRelocatable<Ptr<T>> = true;

}  // namespace Kel
