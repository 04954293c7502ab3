/*
 * Turns accessors known at compile time into the plain function pointers of a `KelType`, so that
 * objects can be read, changed, built and called by name. `KEL_DEFINE_TYPE` makes `kelType()` run
 * `Describer::describe` on first use; that calls `T::kelDescribe` for one index after another,
 * which can add an attribute and fill it in through the `AttributeDescriber` it gets. The lambdas
 * stored here capture nothing, as the conversion to a function pointer demands, so all they need
 * travels in template arguments.
 */
#pragma once

// Builds a class's type object from its model. For source files only.

#include <initializer_list>

#include "platform/kel/GenericConversion.h"
#include "platform/kel/Model.h"

namespace Kel::Model {

// Enters the key among the arguments, unless they name its value themselves.
void addKey(GenericArguments& arguments, KelType const& type, std::string_view key);

// An entity for a collection of `expected`, of the subclass `type`; or `existing`, if that is one.
Ptr<PtrInterface> entityOfSubclass(KelType const& type, KelType const& expected,
                                   GenericArguments const& arguments, PtrInterface* existing);

// Numbers, types with an `enumerators` overload, and types with a static `fromText`. For values of
// other types `canonicalText` stays null.
template <class V>
concept ReadableFromText = std::is_arithmetic_v<V> || requires(V value) {
  enumerators(value);
} || requires {
  V::fromText("");
};

// Fills in one attribute of `T` from its accessors, which are stateless function objects.
template <class T>
class AttributeDescriber {
 public:
  explicit AttributeDescriber(KelAttr& attribute) : attribute_(attribute) {}

  template <class Get>
  void value(Get) {
    describeValue<Result<Get>>();
    attribute_.get = [](PtrInterface& object, Text) -> std::optional<GenericValue> {
      return toGeneric(call<Get>(object));
    };
  }

  template <class Get, class Set>
  void value(Get get, Set) {
    value(get);
    attribute_.set = [](PtrInterface& object, Text, GenericValue const& value) {
      // The incoming value is converted to the type that the getter returns, without reference or
      // const, so the setter must accept that type.
      call<Set>(object, fromGeneric<Result<Get>>(value));
    };
  }

  template <class Get>
  void collection(Get) {
    describeValue<typename Result<Get>::Value>();
    attribute_.get = [](PtrInterface& object, Text text) -> std::optional<GenericValue> {
      auto const key = keyFrom<Get>(text);
      // `Get` must be callable in two ways: without a key it gives the collection, with one it
      // gives an element. Asking first makes an absent key yield no value instead of an element
      // access.
      if (!call<Get>(object).contains(key)) return std::nullopt;
      return toGeneric(call<Get>(object, key));
    };
    // This pointer is what `KelAttr::isCollection` tests, so only collections may set it.
    attribute_.keys = [](PtrInterface& object) {
      std::vector<std::string> keys;
      for (auto const& entry : call<Get>(object)) keys.push_back(Kel::valueToStrep(entry.key));
      return keys;
    };
    attribute_.size = [](PtrInterface& object) { return call<Get>(object).size(); };
  }

  template <class Get, class Set, class Del>
  void map(Get get, Set, Del del) {
    shrinking(get, del);
    attribute_.set = [](PtrInterface& object, Text key, GenericValue const& value) {
      call<Set>(object, keyFrom<Get>(key), fromGeneric<typename Result<Get>::Value>(value));
    };
  }

  template <class Get, class Create, class Del>
  void child(Get, Create, Del) {
    attribute_.kind = KelAttr::Kind::child;
    attribute_.get = [](PtrInterface& object, Text) -> std::optional<GenericValue> {
      // An empty child reads as no value, not as a null reference.
      if (!call<Get>(object)) return std::nullopt;
      return toGeneric(call<Get>(object));
    };
    attribute_.create = [](PtrInterface& object, Text, GenericArguments arguments, KelType const*) {
      return create<TargetOf<Result<Get>>, Create>(object, arguments);
    };
    attribute_.remove = [](PtrInterface& object, Text) { call<Del>(object); };
  }

  template <class Get, class Create, class Del>
  void children(Get get, Create, Del del) {
    shrinking(get, del);
    // Must follow `shrinking`, which by way of `collection` and `describeValue` sets the kind to
    // reference or value and would overwrite this one.
    attribute_.kind = KelAttr::Kind::child;
    attribute_.create = [](PtrInterface& object, Text key, GenericArguments arguments,
                           KelType const*) {
      // The child takes its key as a construction parameter, so the key goes in with the
      // arguments; if they name a different one, `addKey` throws before anything is created.
      addKey(arguments, Element<Get>::kelType(), key);
      return create<Element<Get>, Create>(object, arguments);
    };
  }

  template <class Get, class Create, class Del, class Put>
  void entities(Get get, Create, Del del, Put) {
    using E = Element<Get>;
    shrinking(get, del);
    attribute_.kind = KelAttr::Kind::child;
    // The function is stored, not called. A call would build the element's type while this one is
    // still being described, and if that led back here, the static in `kelType()` would be entered
    // again during its own initialization.
    attribute_.entityType = &E::kelType;
    attribute_.create = [](PtrInterface& object, Text key, GenericArguments arguments,
                           KelType const* type) -> GenericValue {
      addKey(arguments, E::kelType(), key);
      // Without a subclass the accessor creates the entity itself. With one, the entity is built
      // by its type object and then entered by `Put`, which also runs when an existing entity is
      // handed back.
      if (!type) return create<E, Create>(object, arguments);
      Ptr<E> const existing = call<Get>(object, keyFrom<Get>(key));
      auto entity =
          dynamicCast<E>(entityOfSubclass(*type, E::kelType(), arguments, existing.get()));
      call<Put>(object, entity);
      return entity;
    };
  }

 private:
  using Text = std::string_view;
  template <class Get>
  using Result = std::remove_cvref_t<std::invoke_result_t<Get, T&>>;
  template <class Get>
  using Element = TargetOf<typename Result<Get>::Value>;

  // Accessors are known here by type alone and are made anew for each call, hence they must be
  // default-constructible. `decltype(auto)` passes a returned reference on as one, so that a
  // collection is not copied just to be asked for its size.
  template <class Accessor, class... Args>
  static decltype(auto) call(PtrInterface& object, Args const&... args) {
    return Accessor()(objectAs<T>(object), args...);
  }

  template <class Get>
  static auto keyFrom(Text text) {
    return valueFromStrep<typename Result<Get>::Key>(text);
  }

  // `withArguments` turns the named arguments into the child's construction values, which `Create`
  // then receives one by one after the object.
  template <class Child, class Create>
  static GenericValue create(PtrInterface& object, GenericArguments const& arguments) {
    return withArguments<Child>(arguments,
                                [&](auto const&... args) { return call<Create>(object, args...); });
  }

  template <class V>
  void describeValue() {
    attribute_.kind = Reference<V> ? KelAttr::Kind::reference : KelAttr::Kind::value;
    if constexpr (ReadableFromText<V>) {
      // Parsing the text and writing the value out again gives the same form as `get`, which goes
      // through `toGeneric` too.
      attribute_.canonicalText = [](Text text) { return toGeneric(valueFromStrep<V>(text)).text; };
    }
  }

  template <class Get, class Del>
  void shrinking(Get get, Del) {
    collection(get);
    attribute_.remove = [](PtrInterface& object, Text key) {
      call<Del>(object, keyFrom<Get>(key));
    };
  }

  // Refers into the type's vector of attributes, so it is good only until the next attribute is
  // added there.
  KelAttr& attribute_;
};

template <class T>
class Describer {
 public:
  static KelType describe(std::initializer_list<KelOperation> operations) {
    Describer describer;
    KelType& type = describer.type_;
    [&]<int... I>(std::integer_sequence<int, I...>) {
      (T::kelDescribe(Index<I>(), describer), ...);
    }
    (std::make_integer_sequence<int, End<T>::count>());
    type.operations.insert(type.operations.end(), operations);
    std::apply([&](auto const&... parameter) { type.parameters = {parameter.name...}; },
               parametersOf<T>());
    // Otherwise `construct` stays null, and `KelType::newInstance` throws for this type.
    if constexpr (canBuildFrom<T, parameterCount<T>>) type.construct = &construct;
    if constexpr (isValue) {
      type.equal = [](PtrInterface& a, PtrInterface& b) {
        return objectAs<T>(a) == objectAs<T>(b);
      };
    }
    // `type` is a reference to a member, so without the move the whole type would be copied.
    return std::move(type);
  }

  AttributeDescriber<T> attribute(std::string_view name, AttributeId id) {
    return AttributeDescriber<T>(type_.attributes.emplace_back(KelAttr{.name = name, .id = id}));
  }

 private:
  // A class outside the `PtrInterface` hierarchy is a value: it has no base type, is compared by
  // `==`, and is wrapped in `Boxed` when built, so that a `Ptr` can hold it.
  static constexpr bool isValue = !std::is_base_of_v<PtrInterface, T>;

  static KelType const* baseType() {
    if constexpr (isValue) {
      return nullptr;
    } else {
      // Asking for the base's type finishes its description first, which the `KelType` constructor
      // relies on when it copies the base's attributes and operations.
      return &T::KelBase::kelType();
    }
  }

  static Ptr<PtrInterface> construct(GenericArguments const& arguments) {
    return withArguments<T>(arguments, [](auto const&... args) {
      return make<std::conditional_t<isValue, Boxed<T>, T>>(args...);
    });
  }

  KelType type_{typeid(T), baseType()};
};

template <class T, class... Args, class Call>
KelOperation operation(std::string_view name, Call) {
  // Reads `arguments[I]` without a check of the count: the caller must pass at least `arity`
  // values. An operation that returns nothing yields a default `GenericValue`.
  auto const invoke = [](PtrInterface& object, std::vector<GenericValue> const& arguments) {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->GenericValue {
      if constexpr (std::is_void_v<std::invoke_result_t<Call, T&, Args...>>) {
        Call()(objectAs<T>(object), fromGeneric<Args>(arguments[I])...);
        return {};
      } else {
        return toGeneric(Call()(objectAs<T>(object), fromGeneric<Args>(arguments[I])...));
      }
    }
    (std::index_sequence_for<Args...>());
  };
  return {name, sizeof...(Args), invoke};
}

}  // namespace Kel::Model

// Defines a class's type object and registers it under the class's qualified name when its library
// is loaded. Further arguments make operations callable by name:
//
//   KEL_DEFINE_TYPE(SomeSm, KEL_OPERATIONS(handleInitialized, handleTopo),
//                   KEL_OPERATION(handleTopo, Kel::String8));
#define KEL_DEFINE_TYPE(Class, ...)                                                             \
  ::Kel::KelType const& Class::kelType() {                                                      \
    static ::Kel::KelType const type = ::Kel::Model::Describer<Class>::describe({__VA_ARGS__}); \
    return type;                                                                                \
  }                                                                                             \
  static ::Kel::TypeNode const KEL_CONCAT(kelTypeNode, __LINE__)(Class::kelType())

// One operation with its argument types.
#define KEL_OPERATION(name, ...) \
  ::Kel::Model::operation<KelSelf __VA_OPT__(, ) __VA_ARGS__>(#name, KEL_DETAIL_CALL(name))

// Several operations without arguments.
#define KEL_OPERATIONS(...) KEL_FOR_EACH(KEL_DETAIL_OPERATION, , __VA_ARGS__)
// Given a name alone, `KEL_OPERATION` drops the comma through `__VA_OPT__`, which leaves `Args`
// empty and the arity 0.
#define KEL_DETAIL_OPERATION(unused, name) KEL_OPERATION(name)
