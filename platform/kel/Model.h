#pragma once

// Declares a modelled class: one line per attribute, from which its storage (`x_`), accessors,
// notification, identifier and introspection follow. Use the macros in a public section, KEL_TYPE
// first, and KEL_DEFINE_TYPE (Introspection.h) in the class's source file.
//
//   declaration                      gives
//   KEL_READONLY(T, x)               x()
//   KEL_DERIVED(x)                   introspection for a hand-written x()
//   KEL_PLAIN(T, x, initial)         x(), xIs(v), xInc(n)
//   KEL_ATTRIBUTE(T, x, onX, init)   the same, and a change notifies onX()
//
//   KEL_PLAIN_MAP(K, V, x)           x(), x(k), xIs(k, v), xDel(k), xDelAll()
//   KEL_HANDLED_MAP(K, V, x, h)      the same, and a change runs the class's own h(k)
//   KEL_MAP(K, V, x, onX)            the same, and a change notifies onX(k)
//   KEL_ORDERED_MAP(K, V, x, onX)    the same, in ascending key order
//   KEL_DERIVED_MAP(K, x, onX)       onX, xNotify and introspection for a hand-written map
//   KEL_ENTITIES(K, T, x, onX)       owned entities: x(), x(k), xIs(k, values...), xPut(entity),
//                                    xDel(k), xDelAll(); a change notifies onX(k)
//
//   KEL_INPUT(R, x)                  an object watched by reactor R: x(), xIs(object), xDel()
//   KEL_MIRROR(K, R, x)              a reactor per entry: x(), x(k), xIs(k, entry), xIs(entry),
//                                    xDel(k), xDelAll(), xSync(collection)
//   KEL_CHILD(T, x)                  x(), xIs(values...), xDel()
//   KEL_CHILDREN(K, T, x)            x(), x(k), xIs(values...), xDel(k), xDelAll()
//
// A setter that is given the value already held does nothing. For a collection, x() is the live map
// and x(k) is a default value for an absent key. A notifying collection also has xNotify(k), and
// xNotify() for the collection as a whole, which runs onXkelImmediate() and then onX().

#include <string_view>
#include <tuple>
#include <utility>

#include "platform/kel/Children.h"
#include "platform/kel/Construction.h"
#include "platform/kel/HashMap.h"
#include "platform/kel/Mirror.h"
#include "platform/kel/Preprocessor.h"
#include "platform/kel/RbTreeMap.h"
#include "platform/kel/Reactor.h"

namespace Kel::Model {

template <class Link>
constexpr Notifier::Operation wholeOperation(void (Link::*on)()) {
  return static_cast<Notifier::Operation>(on);
}

template <class Key, class Link>
constexpr Notifier::KeyedOperation<Key> keyedOperation(void (Link::*on)(Key)) {
  return static_cast<Notifier::KeyedOperation<Key>>(on);
}

// Keeps an object alive through a series of notifications. A value type raises none.
inline Ptr<PtrInterface> hold(PtrInterface* object) { return object; }
inline std::nullptr_t hold(void* /*value*/) { return nullptr; }

[[noreturn]] void throwNullParameter(KelType const& type, std::string_view attribute);

}  // namespace Kel::Model

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are types and names.

// Opens the model of a runtime object. Gives it a type object, the notifiee classes and the factory
// `ClassIs(values...)`.
#define KEL_TYPE(Class, Base)                                          \
  KEL_DETAIL_TYPE(Class, Base);                                        \
  using Notifiee = ::Kel::NotifieeOf<Class>;                           \
  using NotifieeConst = ::Kel::NotifieeOf<Class const>;                \
  ::Kel::KelType const& fwkType() const override { return kelType(); } \
  template <class... Args>                                             \
  static ::Kel::Ptr<Class> Class##Is(Args&&... args) {                 \
    return ::Kel::make<Class>(std::forward<Args>(args)...);            \
  }                                                                    \
  static_assert(true)

// Opens the model of a copyable value, which can have plain attributes and plain maps.
#define KEL_VALUE_TYPE(Class) KEL_DETAIL_TYPE(Class, ::Kel::Model::Origin)

// Names the accessors that give the constructor's arguments back, in the constructor's order, less
// a trailing pointer to the owner. A class without the line has its base's.
#define KEL_BUILT_FROM(...)                                                         \
  template <class Built>                                                            \
  static constexpr auto kelParameters() {                                           \
    return std::make_tuple(KEL_FOR_EACH(KEL_DETAIL_PARAMETER, Built, __VA_ARGS__)); \
  }                                                                                 \
  static_assert(true)

#define KEL_DERIVED(x) KEL_DETAIL_SILENT(x, value(KEL_DETAIL_CALL(x)))

#define KEL_READONLY(T, x, ...)       \
  T const& x() const { return x##_; } \
  KEL_DERIVED(x);                     \
  KEL_DETAIL_STORAGE(T x##_{__VA_ARGS__})

#define KEL_PLAIN(T, x, ...)                       \
  void x##Is(T value) { x##_ = std::move(value); } \
  KEL_DETAIL_SILENT(x, KEL_DETAIL_AS_VALUE(x));    \
  KEL_DETAIL_VALUE(T, x, __VA_ARGS__)

#define KEL_ATTRIBUTE(T, x, onX, ...)                                                   \
  KEL_DETAIL_NOTIFYING(                                                                 \
      x, KEL_DETAIL_AS_VALUE(x), virtual void onX() { this->onAttribute(kelId_##x); }); \
  void x##Is(T value) {                                                                 \
    if (value == x##_) return;                                                          \
    x##_ = std::move(value);                                                            \
    this->notify(kelId_##x, ::Kel::Model::wholeOperation(&KelOn_##x::onX));             \
  }                                                                                     \
  KEL_DETAIL_VALUE(T, x, __VA_ARGS__)

#define KEL_PLAIN_MAP(K, V, x)                \
  KEL_DETAIL_SILENT(x, KEL_DETAIL_AS_MAP(x)); \
  KEL_DETAIL_MAP(HashMap, K, V, x, void())

#define KEL_HANDLED_MAP(K, V, x, handler)     \
  KEL_DETAIL_SILENT(x, KEL_DETAIL_AS_MAP(x)); \
  KEL_DETAIL_MAP(HashMap, K, V, x, this->handler(key))

#define KEL_MAP(K, V, x, onX)                                       \
  KEL_DETAIL_NOTIFYING_COLLECTION(K, x, onX, KEL_DETAIL_AS_MAP(x)); \
  KEL_DETAIL_MAP(HashMap, K, V, x, x##Notify(key))

#define KEL_ORDERED_MAP(K, V, x, onX)                               \
  KEL_DETAIL_NOTIFYING_COLLECTION(K, x, onX, KEL_DETAIL_AS_MAP(x)); \
  KEL_DETAIL_MAP(RbTreeMap, K, V, x, x##Notify(key))

// The class writes x(), x(k), xIs(k, v) and xDel(k), and calls xNotify(k) after a change. What x()
// returns needs `Key`, `Value`, `size`, `contains` and a walk over entries with a `key`.
#define KEL_DERIVED_MAP(K, x, onX) KEL_DETAIL_NOTIFYING_COLLECTION(K, x, onX, KEL_DETAIL_AS_MAP(x))

// xIs gets or creates, and raises the name-in-use error for other construction values. xPut enters
// an entity that was built elsewhere, of a subclass say, in place of any other of its key.
#define KEL_ENTITIES(K, T, x, onX)                                                             \
  KEL_DETAIL_NOTIFYING_COLLECTION(K, x, onX,                                                   \
                                  entities(KEL_DETAIL_ACCESSORS(x), KEL_DETAIL_CALL(x##Put))); \
  KEL_DETAIL_LAZY void x##Put(::Kel::Ptr<T> const& entity) {                                   \
    K const key = entity->fwkKey();                                                            \
    entity->parentIs(this);                                                                    \
    if (x##_.put(key, entity)) x##Notify(key);                                                 \
  }                                                                                            \
  KEL_DETAIL_OWNED(K, T, x, x##Notify(key));                                                   \
  KEL_DETAIL_STORAGE(::Kel::OwnedMap<K, T> x##_)

// Construct it as `x_(this, object)`; left out, it watches nothing until xIs.
#define KEL_INPUT(R, x)                                                               \
  typename R::Watched* x() const { return x##_.notifier(); }                          \
  KEL_DETAIL_LAZY void x##Is(::Kel::Ptr<typename R::Watched> object) {                \
    x##_.notifierIs(std::move(object));                                               \
  }                                                                                   \
  KEL_DETAIL_LAZY ::Kel::Ptr<typename R::Watched> x##Del() { return x##_.release(); } \
  KEL_DERIVED(x);                                                                     \
  KEL_DETAIL_STORAGE(::Kel::Input<R> x##_{this})

// x() is the map of reactors, x(k) what the key's reactor watches.
#define KEL_MIRROR(K, R, x)                                                                       \
  KEL_DETAIL_LAZY ::Kel::HashMap<K, ::Kel::Ptr<R>> const& x() const { return x##_.reactors(); }   \
  KEL_DETAIL_LAZY typename R::Watched* x(K const& key) const { return x##_.watched(key); }        \
  KEL_DETAIL_LAZY void x##Is(K const& key, ::Kel::Ptr<typename R::Watched> const& entry) {        \
    x##_.reconcile(key, entry);                                                                   \
  }                                                                                               \
  template <class Entry = ::Kel::Ptr<typename R::Watched>>                                        \
  void x##Is(std::type_identity_t<Entry> const& entry) {                                          \
    if (!entry) ::Kel::Model::throwNullParameter(kelType(), #x);                                  \
    x##_.reconcile(entry->fwkKey(), entry);                                                       \
  }                                                                                               \
  template <class Collection>                                                                     \
  void x##Sync(Collection const& collection) {                                                    \
    x##_.reconcile(collection);                                                                   \
  }                                                                                               \
  KEL_DETAIL_LAZY ::Kel::Ptr<typename R::Watched> x##Del(K const& key) { return x##_.drop(key); } \
  KEL_DETAIL_DEL_ALL(x);                                                                          \
  KEL_DETAIL_SILENT(x, collection(KEL_DETAIL_CALL(x)));                                           \
  KEL_DETAIL_STORAGE(::Kel::Mirror<K, R> x##_{this})

// xIs keeps a child that was built from the same values and replaces any other.
#define KEL_CHILD(T, x)                                                 \
  KEL_DETAIL_LAZY ::Kel::Ptr<T> const& x() const { return x##_.get(); } \
  template <class... Args>                                              \
  ::Kel::Ptr<T> x##Is(Args const&... args) {                            \
    return x##_.obtain(this, args...);                                  \
  }                                                                     \
  KEL_DETAIL_LAZY ::Kel::Ptr<T> x##Del() { return x##_.take(); }        \
  KEL_DETAIL_SILENT(x, child(KEL_DETAIL_ACCESSORS(x)));                 \
  KEL_DETAIL_STORAGE(::Kel::Child<T> x##_{this})

// xIs gets or creates, and raises the name-in-use error for other construction values.
#define KEL_CHILDREN(K, T, x)                              \
  KEL_DETAIL_SILENT(x, children(KEL_DETAIL_ACCESSORS(x))); \
  KEL_DETAIL_OWNED(K, T, x, void());                       \
  KEL_DETAIL_STORAGE(::Kel::Children<K, T> x##_{this})

// ---- What the declarations above are made of. ----

#define KEL_DETAIL_TYPE(Class, Base)                                                   \
  using KelSelf = Class;                                                               \
  using KelBase = Base;                                                                \
  static constexpr int kelDepth = Base::kelDepth + 1;                                  \
  static ::Kel::Model::Position<0, typename ::Kel::Model::End<Base>::Notifiee> kelEnd( \
      ::Kel::Model::Rank<0>) {                                                         \
    return {};                                                                         \
  }                                                                                    \
  static ::Kel::KelType const& kelType()

#define KEL_DETAIL_PARAMETER(Built, x) \
  ::Kel::Model::parameter<Built>(#x, [](Built const& built) { return built.x(); })

// A template is compiled only where it is used.
#define KEL_DETAIL_LAZY template <int = 0>

#define KEL_DETAIL_STORAGE(...) \
 private:                       \
  __VA_ARGS__;                  \
                                \
 public:                        \
  static_assert(true)

// An accessor as a function object, for the type's description (see `Describer`).
#define KEL_DETAIL_CALL(accessor) \
  [](auto& object, auto const&... args) -> decltype(auto) { return object.accessor(args...); }
#define KEL_DETAIL_ACCESSORS(x) KEL_DETAIL_CALL(x), KEL_DETAIL_CALL(x##Is), KEL_DETAIL_CALL(x##Del)
#define KEL_DETAIL_AS_VALUE(x) value(KEL_DETAIL_CALL(x), KEL_DETAIL_CALL(x##Is))
#define KEL_DETAIL_AS_MAP(x) map(KEL_DETAIL_ACCESSORS(x))

// Takes the next identifier.
#define KEL_DETAIL_BEGIN(x)                                        \
  using KelAt_##x = decltype(kelEnd(::Kel::Model::topRankAt(#x))); \
  static constexpr ::Kel::AttributeId kelId_##x =                  \
      ::Kel::Model::attributeId(kelDepth, KelAt_##x::count)

// Describes the attribute and moves the class's end past it.
#define KEL_DETAIL_END(x, NotifieeSoFar, ...)                                            \
  template <class Describer>                                                             \
  static void kelDescribe(::Kel::Model::Index<KelAt_##x::count>, Describer& describer) { \
    describer.attribute(#x, kelId_##x).__VA_ARGS__;                                      \
  }                                                                                      \
  static ::Kel::Model::Position<KelAt_##x::count + 1, NotifieeSoFar> kelEnd(             \
      ::Kel::Model::Rank<KelAt_##x::count + 1>) {                                        \
    return {};                                                                           \
  }                                                                                      \
  static_assert(KelAt_##x::count < 48, "too many attributes for Model::TopRank")

#define KEL_DETAIL_SILENT(x, ...) \
  KEL_DETAIL_BEGIN(x);            \
  KEL_DETAIL_END(x, typename KelAt_##x::Notifiee, __VA_ARGS__)

#define KEL_DETAIL_NOTIFYING(x, description, ...) \
  KEL_DETAIL_BEGIN(x);                            \
  struct KelOn_##x : KelAt_##x::Notifiee {        \
    __VA_ARGS__                                   \
  };                                              \
  KEL_DETAIL_END(x, KelOn_##x, description)

#define KEL_DETAIL_NOTIFYING_COLLECTION(K, x, onX, description)                             \
  KEL_DETAIL_NOTIFYING(                                                                     \
      x, description,                                                                       \
      virtual void onX(K) {} virtual void onX##kelImmediate() {} virtual void onX(){});     \
  KEL_DETAIL_LAZY void x##Notify(K const& key) {                                            \
    this->notify(kelId_##x, ::Kel::Model::keyedOperation<K>(&KelOn_##x::onX),               \
                 ::Kel::Model::wholeOperation(&KelOn_##x::onX), key);                       \
  }                                                                                         \
  KEL_DETAIL_LAZY void x##Notify() {                                                        \
    this->notifyAll(kelId_##x, ::Kel::Model::wholeOperation(&KelOn_##x::onX##kelImmediate), \
                    ::Kel::Model::wholeOperation(&KelOn_##x::onX));                         \
  }                                                                                         \
  static_assert(true)

#define KEL_DETAIL_VALUE(T, x, ...)   \
  T const& x() const { return x##_; } \
  template <class Amount>             \
  void x##Inc(Amount amount) {        \
    x##Is(x##_ + amount);             \
  }                                   \
  KEL_DETAIL_STORAGE(T x##_{__VA_ARGS__})

#define KEL_DETAIL_DEL_ALL(x)                                    \
  KEL_DETAIL_LAZY void x##DelAll() {                             \
    [[maybe_unused]] auto const self = ::Kel::Model::hold(this); \
    for (auto const& entry : x()) x##Del(entry.key);             \
  }                                                              \
  static_assert(true)

#define KEL_DETAIL_MAP(Map, K, V, x, changed)                           \
  ::Kel::Map<K, V> const& x() const { return x##_; }                    \
  KEL_DETAIL_LAZY V x(K const& key) const { return x##_.valueOf(key); } \
  KEL_DETAIL_LAZY void x##Is(K key, V value) {                          \
    if (x##_.assign(key, std::move(value))) changed;                    \
  }                                                                     \
  KEL_DETAIL_LAZY V x##Del(K key) {                                     \
    std::optional<V> value = x##_.take(key);                            \
    if (!value) return {};                                              \
    changed;                                                            \
    return std::move(*value);                                           \
  }                                                                     \
  KEL_DETAIL_DEL_ALL(x);                                                \
  KEL_DETAIL_STORAGE(::Kel::Map<K, V> x##_)

#define KEL_DETAIL_OWNED(K, T, x, changed)                                               \
  ::Kel::HashMap<K, ::Kel::Ptr<T>> const& x() const { return x##_.map(); }               \
  KEL_DETAIL_LAZY ::Kel::Ptr<T> x(K const& key) { return x().valueOf(key); }             \
  KEL_DETAIL_LAZY ::Kel::Ptr<T const> x(K const& key) const { return x().valueOf(key); } \
  template <class... Args>                                                               \
  ::Kel::Ptr<T> x##Is(Args const&... args) {                                             \
    auto [key, child, isNew] = x##_.obtain(this, args...);                               \
    if (isNew) changed;                                                                  \
    return std::move(child);                                                             \
  }                                                                                      \
  KEL_DETAIL_LAZY ::Kel::Ptr<T> x##Del(K key) {                                          \
    ::Kel::Ptr<T> child = x##_.take(key);                                                \
    if (child) changed;                                                                  \
    return child;                                                                        \
  }                                                                                      \
  /* Room for that many children, for a collection about to be filled. */                \
  KEL_DETAIL_LAZY void x##Reserve(std::size_t count) { x##_.reserve(count); }            \
  KEL_DETAIL_DEL_ALL(x)

// NOLINTEND(bugprone-macro-parentheses)
