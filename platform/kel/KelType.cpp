/*
 * Keeps one map from qualified names to type objects and answers questions about a single type. A
 * `TypeNode` enters its type when constructed and takes it out when destroyed, so `find` and `all`
 * see what is entered at that moment. Types are compared by address, not by name.
 */
#include "platform/kel/KelType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/kel/Entity.h"

namespace Kel {
namespace {

std::map<std::string_view, KelType const*>& registry() {
  // Built on first use, since the `TypeNode`s are statics of other source files, whose order of
  // construction is open. The keys are views of the types' own names, so a type must outlive its
  // entry.
  static std::map<std::string_view, KelType const*> types;
  return types;
}

std::string qualifiedName(std::type_info const& info) {
  std::unique_ptr<char, decltype(&std::free)> const name(
      abi::__cxa_demangle(info.name(), nullptr, nullptr, nullptr), &std::free);
  return name ? name.get() : info.name();
}

}  // namespace

GenericValue::GenericValue(PtrInterface* object, bool isConst) : object(object), isConst(isConst) {
  // Asked of every reference on its way through: the type says it more cheaply than a cast.
  bool const isEntity = object && object->fwkType().isA(Entity::kelType());
  text = isEntity ? std::string(static_cast<Entity const*>(object)->name().view()) : concat(object);
}

KelType::KelType(std::type_info const& info, KelType const* base)
    : fullName_(qualifiedName(info)), base_(base) {
  if (!base) return;
  // Copied once, so later additions to the base do not show here.
  attributes = base->attributes;
  operations = base->operations;
}

KelType const* KelType::find(std::string_view fullName) {
  auto const entry = registry().find(fullName);
  return entry == registry().end() ? nullptr : entry->second;
}

std::vector<KelType const*> KelType::all() {
  std::vector<KelType const*> types;
  for (auto const& [name, type] : registry()) types.push_back(type);
  return types;
}

// Without a colon, `rfind` gives `npos` and adding 1 wraps to 0, which keeps the whole name.
std::string_view KelType::name() const { return fullName().substr(fullName().rfind(':') + 1); }

bool KelType::isA(KelType const& type) const {
  return this == &type || (base_ && base_->isA(type));
}

KelAttr const* KelType::attr(std::string_view name) const {
  for (KelAttr const& attribute : attributes) {
    if (attribute.name == name) return &attribute;
  }
  return nullptr;
}

Ptr<PtrInterface> KelType::newInstance(GenericArguments const& arguments) const {
  if (!construct) throw UnsupportedException(concat(fullName(), " cannot be built on its own"));
  return construct(arguments);
}

Ptr<Entity> KelType::newEntity(Name const& name, Ptr<Dir> const&) const {
  if (!isA(Entity::kelType())) throw UnsupportedException(concat(fullName(), " is no entity"));
  // The name becomes the argument for the first parameter, so the type must have one.
  return dynamicCast<Entity>(newInstance({{std::string(parameters.front()), concat(name)}}));
}

TypeNode::TypeNode(KelType const& type) : type_(type) {
  registry().emplace(type.fullName(), &type);
}

TypeNode::~TypeNode() {
  // `emplace` keeps the first type of a name; a second one must not remove that entry.
  if (KelType::find(type_.fullName()) == &type_) registry().erase(type_.fullName());
}

}  // namespace Kel
