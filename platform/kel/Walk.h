#pragma once

#include <iterator>
#include <optional>
#include <utility>

namespace Kel {

template <class Key, class Value>
struct MapEntry {
  Key key;
  Value value;
};

// A walk over a live map. It holds a copy of the entry that it stands on and finds the next one by
// that entry's key, so the map may change in any way meanwhile: every entry that is present when
// the walk reaches its place is visited once. The map itself must outlive the walk.
template <class Map>
class Walk {
 public:
  using Entry = typename Map::Entry;
  using Place = typename Map::Place;

  Walk(Map const& map, Place place) : map_(&map) { standOn(place); }

  Entry const& operator*() const { return *entry_; }
  Entry const* operator->() const { return &*entry_; }
  explicit operator bool() const { return entry_.has_value(); }
  bool operator==(std::default_sentinel_t) const { return !entry_; }

  Walk& operator++() {
    // Letting go of an entry may run a destructor that changes the map, so that comes first.
    auto const key = std::move(entry_->key);
    entry_.reset();
    standOn(map_->placeAfter(key, place_));
    return *this;
  }

 private:
  void standOn(Place place) {
    place_ = place;
    map_->copyEntry(place, entry_);
  }

  Map const* map_;
  Place place_{};
  std::optional<Entry> entry_;
};

// What the runtime's maps share, on top of their `find`, `insert` and `take`.
template <class Map, class K, class V>
class MapBase {
 public:
  using Key = K;
  using Value = V;
  using Entry = MapEntry<Key, Value>;

  std::default_sentinel_t end() const { return {}; }
  bool empty() const { return map().size() == 0; }
  bool contains(Key const& key) const { return map().find(key) != nullptr; }

  // The key's value; a default one for an absent key.
  Value valueOf(Key const& key) const {
    Value const* const value = map().find(key);
    return value ? *value : Value();
  }

  // Inserts or overwrites. False if the key already had this value.
  bool assign(Key const& key, Value value) {
    auto* const held = const_cast<Value*>(map().find(key));
    if (!held) {
      static_cast<Map*>(this)->insert(key, std::move(value));
      return true;
    }
    if (*held == value) return false;
    std::swap(*held, value);
    return true;
  }

 private:
  Map const& map() const { return static_cast<Map const&>(*this); }
};

}  // namespace Kel
