#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kel/KelType.h"

namespace Kel {

// A value type as a runtime object, so that the generic interface can hold it.
template <class T>
struct Boxed final : PtrInterface {
  explicit Boxed(T value = T()) : value(std::move(value)) {}
  KelType const& fwkType() const override { return T::kelType(); }
  void print(std::ostream& out) const override { out << value; }

  T value;
};

// Reaches any object's attributes, children and operations by name, through its own accessors, so
// that a write notifies like any other. What the type lacks or forbids raises an
// `UnsupportedException` that says what it would accept; a bad text raises a `RangeException`.
// Leave the key empty for a single-valued attribute.
class GenericIf {
 public:
  using Key = std::string_view;

  // A view of a const object is read-only, and so are the views of its children.
  explicit GenericIf(GenericValue object);

  // A view of its own copy of the value.
  template <class T>
  static GenericIf ofValue(T const& value) {
    return GenericIf(make<Boxed<T>>(value));
  }

  [[noreturn]] static void throwUnknownArgException(KelType const& type, std::string_view argument);

  KelType const& type() const { return object_.object->fwkType(); }
  KelAttr const& attribute(std::string_view name) const;

  // None for an absent key or child.
  std::optional<GenericValue> get(std::string_view name, Key key = {}) const;
  // The same for an attribute of the object's type that the caller has looked up already.
  std::optional<GenericValue> get(KelAttr const& attribute, Key key) const;
  std::vector<std::string> keys(std::string_view name) const;
  std::size_t size(std::string_view name) const;

  void set(std::string_view name, Key key, GenericValue const& value) const;
  void remove(std::string_view name, Key key = {}) const;

  // Gets or creates a child. `type` chooses a subclass of a collection's entity type.
  GenericValue create(std::string_view name, Key key, GenericArguments arguments = {},
                      KelType const* type = nullptr) const;

  GenericValue invoke(std::string_view name, std::vector<GenericValue> const& arguments = {}) const;

  std::string text() const;
  bool operator==(GenericIf const& other) const;

 private:
  PtrInterface& writable() const;

  GenericValue object_;
};

// The text form of an attribute's value on an object.
std::string singletonValueStrepGif(PtrInterface const& object, KelAttr const& attribute);

}  // namespace Kel
