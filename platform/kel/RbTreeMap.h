#pragma once

#include <map>
#include <optional>
#include <utility>

#include "platform/kel/Walk.h"

namespace Kel {

// The runtime's ordered collection: a `HashMap`'s operations, with walks in ascending key order.
template <class Key, class Value>
class RbTreeMap : public MapBase<RbTreeMap<Key, Value>, Key, Value> {
 public:
  using Entry = MapEntry<Key, Value>;

  std::size_t size() const { return tree_.size(); }

  Value const* find(Key const& key) const {
    auto const place = tree_.find(key);
    return place == tree_.end() ? nullptr : &place->second;
  }

  void insert(Key key, Value value) { tree_.emplace(std::move(key), std::move(value)); }

  std::optional<Value> take(Key const& key) {
    auto node = tree_.extract(key);
    return node ? std::optional<Value>(std::move(node.mapped())) : std::nullopt;
  }

  Walk<RbTreeMap> begin() const { return {*this, tree_.begin()}; }

  // A walk from the first entry at or above the key.
  Walk<RbTreeMap> startAt(Key const& key) const { return {*this, tree_.lower_bound(key)}; }

 private:
  friend class Walk<RbTreeMap>;
  using Place = typename std::map<Key, Value>::const_iterator;

  Place placeAfter(Key const& key, Place const& /*lastSeenAt*/) const {
    return tree_.upper_bound(key);
  }

  void copyEntry(Place place, std::optional<Entry>& entry) const {
    if (place != tree_.end()) entry.emplace(Entry{place->first, place->second});
  }

  std::map<Key, Value> tree_;
};

}  // namespace Kel
