/*
 * Resolves a name to an entry in the object's runtime type and calls the function stored there.
 * Reads go straight to the object, while writes, removals, creation and operations pass through
 * `writable`, which refuses a const view. A failed lookup lists the names that the type does have.
 */
#include "platform/kel/GenericIf.h"

#include "platform/kel/Exception.h"
#include "platform/kel/Text.h"

namespace Kel {
namespace {

template <class Members>
[[noreturn]] void throwUnknown(KelType const& type, std::string_view kind, std::string_view name,
                               Members const& members) {
  std::vector<std::string_view> names;
  names.reserve(members.size());
  for (auto const& member : members) names.push_back(member.name);
  throw UnsupportedException(
      concat(type.fullName(), " has no ", kind, " \"", name, "\"; it has: ", listOf(names)));
}

// An attribute leaves empty the operations it does not support. Testing here turns a call through
// an empty one into an error that names the attribute.
template <class Operation>
Operation require(Operation operation, std::string_view attribute, std::string_view refusal) {
  if (!operation) throw UnsupportedException(concat(attribute, ' ', refusal));
  return operation;
}

}  // namespace

GenericIf::GenericIf(GenericValue object) : object_(std::move(object)) {
  // Checked once here, so the other methods dereference the object without a test.
  if (!object_.object) throwRangeException("null ValidPtr");
}

void GenericIf::throwUnknownArgException(KelType const& type, std::string_view argument) {
  throw UnsupportedException(concat(type.name(), " has no construction value \"", argument,
                                    "\"; it has: ", listOf(type.parameters)));
}

KelAttr const& GenericIf::attribute(std::string_view name) const {
  if (KelAttr const* const attribute = type().attr(name)) return *attribute;
  throwUnknown(type(), "attribute", name, type().attributes);
}

std::optional<GenericValue> GenericIf::get(std::string_view name, Key key) const {
  return get(attribute(name), key);
}

std::optional<GenericValue> GenericIf::get(KelAttr const& attr, Key key) const {
  std::optional<GenericValue> value = attr.get(*object_.object, key);
  // Only a child inherits the view's constness. A value of another kind keeps whatever its getter
  // reported.
  if (value && attr.kind == KelAttr::Kind::child) value->isConst = object_.isConst;
  return value;
}

std::vector<std::string> GenericIf::keys(std::string_view name) const {
  return require(attribute(name).keys, name, "is no collection")(*object_.object);
}

std::size_t GenericIf::size(std::string_view name) const {
  return require(attribute(name).size, name, "is no collection")(*object_.object);
}

void GenericIf::set(std::string_view name, Key key, GenericValue const& value) const {
  // The setter is looked up before `writable` is evaluated, so an attribute without one is
  // reported as such even on a const object.
  require(attribute(name).set, name, "cannot be written")(writable(), key, value);
}

void GenericIf::remove(std::string_view name, Key key) const {
  require(attribute(name).remove, name, "cannot be deleted")(writable(), key);
}

GenericValue GenericIf::create(std::string_view name, Key key, GenericArguments arguments,
                               KelType const* type) const {
  auto const create = require(attribute(name).create, name, "holds no children");
  return create(writable(), key, std::move(arguments), type);
}

GenericValue GenericIf::invoke(std::string_view name,
                               std::vector<GenericValue> const& arguments) const {
  for (KelOperation const& operation : type().operations) {
    // Operations may share a name if they differ in argument count. A known name with the wrong
    // count falls through to the error, which states the count that was given.
    if (operation.name == name && operation.arity == arguments.size()) {
      return operation.invoke(writable(), arguments);
    }
  }
  throwUnknown(type(), concat(arguments.size(), "-argument operation"), name, type().operations);
}

std::string GenericIf::text() const { return concat(object_.object); }

bool GenericIf::operator==(GenericIf const& other) const {
  // Values compare by content only when both have the same type and that type defines equality.
  // Otherwise two views are equal only if they show the same object.
  if (&type() != &other.type() || !type().equal) return object_.object == other.object_.object;
  return type().equal(*object_.object, *other.object_.object);
}

PtrInterface& GenericIf::writable() const {
  if (object_.isConst) throw UnsupportedException("attempting to modify a const instance");
  return *object_.object;
}

std::string singletonValueStrepGif(PtrInterface const& object, KelAttr const& attribute) {
  // The getter takes a non-const object even for reading, hence the cast. An absent value yields
  // the text of a default one.
  return attribute.get(const_cast<PtrInterface&>(object), {}).value_or(GenericValue()).text;
}

}  // namespace Kel
