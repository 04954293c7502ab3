#pragma once

#include <utility>

#include "platform/kel/Construction.h"
#include "platform/kel/HashMap.h"

namespace Kel {

// Owned objects by key. One that leaves is disowned: an entity loses its parent, a machine is
// switched off.
template <class Key, class T>
class OwnedMap {
 public:
  using Map = HashMap<Key, Ptr<T>>;

  struct Placement {
    Key key;
    Ptr<T> child;
    bool isNew;
  };

  OwnedMap() = default;
  OwnedMap(OwnedMap const&) = delete;
  OwnedMap& operator=(OwnedMap const&) = delete;
  ~OwnedMap() {
    for (auto const& [key, child] : map_) child.base()->disown();
  }

  Map const& map() const { return map_; }

  // Gets or creates the child; raises the name-in-use error if it exists with other values. A new
  // child is complete before it is entered.
  template <class Owner, class... Args>
  Placement obtain(Owner* owner, Args const&... args) {
    Key key = Model::keyOf<Key, T>(args...);
    if (Ptr<T> child = map_.valueOf(key)) {
      Model::requireBuiltFrom(*child, args...);
      return {std::move(key), std::move(child), false};
    }
    Ptr<T> child = Model::makeChild<T>(owner, args...);
    put(key, child);
    return {std::move(key), std::move(child), true};
  }

  // Enters the child in place of any other of its key. False if it was there already.
  bool put(Key const& key, Ptr<T> const& child) {
    if (map_.insertIfAbsent(key, child)) return true;
    Ptr<T> const old = map_.valueOf(key);
    if (old == child) return false;
    map_.assign(key, child);
    old.base()->disown();
    return true;
  }

  void reserve(std::size_t count) { map_.reserve(count); }

  Ptr<T> take(Key const& key) {
    Ptr<T> child = map_.take(key).value_or(nullptr);
    if (child) child.base()->disown();
    return child;
  }

 private:
  Map map_;
};

}  // namespace Kel
