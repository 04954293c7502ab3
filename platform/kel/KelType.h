#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/kel/Ptr.h"

namespace Kel {

class Dir;
class Entity;

// A value on its way through the generic interface: a text form, or a reference to an object.
struct GenericValue {
  GenericValue(std::string text = {}) : text(std::move(text)) {}
  GenericValue(char const* text) : text(text) {}

  // The text of a reference is its target's name.
  template <class T>
  GenericValue(Ptr<T> const& object) : GenericValue(object.base(), std::is_const_v<T>) {}

  std::string text;
  Ptr<PtrInterface> object;
  bool isConst = false;

 private:
  GenericValue(PtrInterface* object, bool isConst);
};

// Construction values by name.
using GenericArguments = std::map<std::string, GenericValue, std::less<>>;

// One attribute of a type. An operation that it lacks is null. The key of a single-valued attribute
// is ignored. `GenericIf` is the checked way to use all this.
struct KelAttr {
  enum class Kind {
    value,      // Read and written as text.
    reference,  // Refers to an object that lives elsewhere.
    child,      // Owns its object, which is created and deleted through it.
  };
  using Key = std::string_view;

  bool isCollection() const { return keys != nullptr; }

  std::string_view name;
  AttributeId id = 0;
  Kind kind = Kind::value;

  std::optional<GenericValue> (*get)(PtrInterface&, Key) = nullptr;
  void (*set)(PtrInterface&, Key, GenericValue const&) = nullptr;
  GenericValue (*create)(PtrInterface&, Key, GenericArguments, KelType const*) = nullptr;
  void (*remove)(PtrInterface&, Key) = nullptr;
  std::vector<std::string> (*keys)(PtrInterface&) = nullptr;
  std::size_t (*size)(PtrInterface&) = nullptr;

  // The text that `get` would give for this value. Raises a range error if it is no value.
  std::string (*canonicalText)(std::string_view) = nullptr;

  // What every entity of an entity collection is, or derives from.
  KelType const& (*entityType)() = nullptr;
};

struct KelOperation {
  std::string_view name;
  std::size_t arity;
  GenericValue (*invoke)(PtrInterface&, std::vector<GenericValue> const&);
};

// What the runtime knows of a class, its base's attributes and operations included.
class KelType {
 public:
  KelType(std::type_info const& info, KelType const* base);

  // The registered type of that qualified name, or null.
  static KelType const* find(std::string_view fullName);
  static std::vector<KelType const*> all();

  std::string_view fullName() const { return fullName_; }
  std::string_view name() const;
  KelType const* base() const { return base_; }
  bool isA(KelType const& type) const;

  // Null if the type has no such attribute.
  KelAttr const* attr(std::string_view name) const;

  Ptr<PtrInterface> newInstance(GenericArguments const& arguments) const;

  // An entity of that name. It is not entered in the directory.
  Ptr<Entity> newEntity(Name const& name, Ptr<Dir> const& dir = nullptr) const;

  std::vector<KelAttr> attributes;
  std::vector<KelOperation> operations;
  std::vector<std::string_view> parameters;
  Ptr<PtrInterface> (*construct)(GenericArguments const&) = nullptr;

  // Value types only: other objects are equal when they are the same.
  bool (*equal)(PtrInterface&, PtrInterface&) = nullptr;

 private:
  std::string fullName_;
  KelType const* base_;
};

// Keeps a type in the registry, from the loading of its library to the unloading.
class TypeNode {
 public:
  explicit TypeNode(KelType const& type);
  TypeNode(TypeNode const&) = delete;
  TypeNode& operator=(TypeNode const&) = delete;
  ~TypeNode();

 private:
  KelType const& type_;
};

}  // namespace Kel
