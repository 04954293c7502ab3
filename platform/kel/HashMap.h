#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/kel/Hash.h"
#include "platform/kel/Pool.h"
#include "platform/kel/Walk.h"

namespace Kel {

// A key that is one pointer to what keeps its hash with the bits reversed, which is never all ones.
// A vacant slot holds `vacantWord`, which reads as such a key whose reversed hash is all ones: the
// rank of a slot is then read without asking whether it is filled. See `String`.
template <class Key>
concept OnePointerKey = requires(Key const& key) {
  requires Key::isOnePointer;
  { key.reversedHash() } -> std::same_as<U32>;
  { Key::vacantWord() } -> std::same_as<std::uintptr_t>;
  requires sizeof(Key) == sizeof(std::uintptr_t);
};

// The runtime's unordered collection. Keys need `hashOf`, `==` and `<`.
//
// Entries lie in one array, sorted by their rank (the bit-reversed hash) and then by key; each is
// in the bucket that the top bits of its rank name, or pushed right by its predecessors. The order
// of a walk thus depends on neither the table's size nor its history, and a key is all it takes to
// resume one. An empty map allocates nothing.
template <class Key, class Value>
class HashMap : public MapBase<HashMap<Key, Value>, Key, Value> {
 public:
  using Entry = MapEntry<Key, Value>;

  HashMap() = default;
  HashMap(HashMap const& other) {
    for (auto const& [key, value] : other) insert(key, value);
  }
  HashMap& operator=(HashMap other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(shape_, other.shape_);
    return *this;
  }
  ~HashMap() { release(slots_, capacity()); }

  std::size_t size() const { return shape_.size; }

  // Null for an absent key. The pointer is good until the map changes.
  Value const* find(Key const& key) const {
    Slot const* const slot = slotOf(key);
    return slot ? &slot->value : nullptr;
  }

  // For a key that is absent; a present one leaves the map as it is.
  void insert(Key key, Value value) { insertIfAbsent(std::move(key), std::move(value)); }

  // Inserts unless the key is present, which leaves the map as it is. True if inserted.
  bool insertIfAbsent(Key key, Value value) {
    U32 const rank = rankOf(key);
    if (!slots_) {
      fillLone(rank, std::move(key), std::move(value));
      return true;
    }
    if (shape_.isLone) {
      if (slots_->holds(key, rank)) return false;
      rebuild(1, 0);
    } else if (size() >= bucketCount() - bucketCount() / 4) {
      rebuild(shape_.bucketBits + 1, shape_.tailBits);
    }
    U32 const place = placeOf(key, rank);
    if (slots_[place].holds(key, rank)) return false;
    U32 gap = skipWhile(
        place, [](Slot const& slot) { return slot.isFilled(); }, 0);
    if (gap == capacity() - 1) rebuild(shape_.bucketBits, shape_.tailBits + 1);
    for (; gap > place; --gap) slots_[gap].moveFrom(slots_[gap - 1]);
    slots_[place].fill(rank, std::move(key), std::move(value));
    ++shape_.size;
    return true;
  }

  // Makes room for that many entries at once, the room that the map would grow to for them, so that
  // a map about to be filled with a known number of entries skips the steps of its growth. Room
  // that the map has already is kept; so is the order of every walk.
  void reserve(std::size_t count) {
    if (count <= 1) return;                         // One entry is a table of its own.
    count = std::min(count, std::size_t{3} << 28);  // Beyond 2^30 buckets the places overflow.
    int bucketBits = 1;
    while (count > bucketCountFor(bucketBits) - bucketCountFor(bucketBits) / 4) ++bucketBits;
    if (slots_ && !shape_.isLone && bucketBits <= shape_.bucketBits) return;
    rebuild(bucketBits, 0);
  }

  // Removes the key's entry and hands over its value; none for an absent key.
  std::optional<Value> take(Key const& key) {
    Slot* const slot = slotOf(key);
    if (!slot) return std::nullopt;
    std::optional<Value> value(std::move(slot->value));
    slot->vacate();
    if (--shape_.size == 0) {
      *this = HashMap();
      return value;
    }
    auto gap = static_cast<U32>(slot - slots_);
    for (; slots_[gap + 1].isFilled() && bucketOf(slots_[gap + 1].rank()) <= gap; ++gap) {
      slots_[gap].moveFrom(slots_[gap + 1]);
    }
    return value;
  }

  // The first entry is looked for, not kept: a walk reads that far anyway.
  Walk<HashMap> begin() const { return {*this, slots_ ? filledFrom(0) : nowhere}; }

  // A walk from the key's entry or, if it is absent, from the entry that would follow it.
  Walk<HashMap> startAtHash(Key const& key) const {
    return {*this, slots_ ? filledFrom(placeOf(key, rankOf(key))) : nowhere};
  }

 private:
  friend class Walk<HashMap>;
  using Place = U32;

  static constexpr U32 vacant = ~U32{0};  // Above every rank.
  static constexpr Place nowhere = ~Place{0};

  // The rank first, then key and value apart, so that a small key shares the rank's word.
  class RankedSlot {
    U32 rank_ = vacant;

   public:
    RankedSlot() {}  // NOLINT(modernize-use-equals-default): the unions' members stay unbuilt.
    ~RankedSlot() {
      if (rank_ != vacant) destroy();
    }

    U32 rank() const { return rank_; }
    bool isFilled() const { return rank_ != vacant; }
    bool holds(Key const& other, U32 otherRank) const { return rank_ == otherRank && key == other; }
    void fill(U32 newRank, Key&& newKey, Value&& newValue) {
      rank_ = newRank;
      std::construct_at(&key, std::move(newKey));
      std::construct_at(&value, std::move(newValue));
    }
    void vacate() {
      rank_ = vacant;
      destroy();
    }
    void moveFrom(RankedSlot& other) {
      fill(other.rank_, std::move(other.key), std::move(other.value));
      other.vacate();
    }

    union {
      Key key;
    };
    union {
      Value value;
    };

   private:
    void destroy() {
      std::destroy_at(&value);
      std::destroy_at(&key);
    }
  };

  // For a key that is one pointer to its hash: the rank is read through the key, and a vacant slot
  // holds the key type's vacant word, which no key has.
  struct KeyedSlot {
    KeyedSlot() { markVacant(); }
    ~KeyedSlot() {
      if (isFilled()) destroy();
    }

    U32 rank() const { return key.reversedHash(); }
    bool isFilled() const {
      std::uintptr_t bits = 0;
      std::memcpy(&bits, &word, sizeof bits);
      return bits != Key::vacantWord();
    }
    bool holds(Key const& other, U32 /*otherRank*/) const { return key == other; }
    void fill(U32 /*newRank*/, Key&& newKey, Value&& newValue) {
      std::construct_at(&key, std::move(newKey));
      std::construct_at(&value, std::move(newValue));
    }
    void vacate() {
      destroy();
      markVacant();
    }
    void moveFrom(KeyedSlot& other) {
      fill(0, std::move(other.key), std::move(other.value));
      other.vacate();
    }

    union {
      Key key;
      std::uintptr_t word;
    };
    union {
      Value value;
    };

   private:
    void markVacant() {
      std::uintptr_t const bits = Key::vacantWord();
      std::memcpy(&word, &bits, sizeof word);
    }
    void destroy() {
      std::destroy_at(&value);
      std::destroy_at(&key);
    }
  };

  using Slot = std::conditional_t<OnePointerKey<Key>, KeyedSlot, RankedSlot>;

  // The buckets are followed by a tail for what the last of them push out. Its last slot stays
  // vacant and ends every search; but a lone entry, as a map of one often has, is all its table.
  struct Shape {
    U32 size = 0;
    U8 bucketBits = 0;
    U8 tailBits = 0;
    bool isLone = false;
  };

  static U32 rankOf(Key const& key) {
    if constexpr (OnePointerKey<Key>) {
      return key.reversedHash();
    } else {
      return std::min(bitReverse(hashOf(key)), vacant - 1);
    }
  }
  static U32 bucketOf(U32 rank, int bits) { return static_cast<U32>(U64{rank} << bits >> 32); }
  U32 bucketOf(U32 rank) const { return bucketOf(rank, shape_.bucketBits); }
  static std::size_t bucketCountFor(int bucketBits) { return std::size_t{1} << bucketBits; }
  U32 bucketCount() const { return 1U << shape_.bucketBits; }
  U32 capacity() const {
    if (!slots_) return 0;
    return shape_.isLone ? 1 : bucketCount() + (1U << shape_.tailBits);
  }

  // How many slots a search reads one by one before it goes by halves.
  static constexpr U32 patience = 16;

  // The first place from `place` on whose slot fails the test. If the test holds for a prefix of
  // the slots, `patience` bounds the linear search: the rest is by halves.
  template <class Test>
  Place skipWhile(Place place, Test test, U32 patience) const {
    for (Place const stop = place + patience; test(slots_[place]);) {
      if (++place == stop) return searchByHalves(place, test);
    }
    return place;
  }

  template <class Test>
  Place searchByHalves(Place place, Test test) const {
    Slot const* const slots = slots_;
    return static_cast<Place>(std::partition_point(slots + place, slots + capacity(), test) -
                              slots);
  }

  // Where the key is or belongs. Filling one map from a walk over another piles everything into the
  // lowest buckets until the table has grown; hence the search by halves.
  //
  // Mostly the ranks alone decide, so that loop is kept lean; keys are compared out of its way.
  Place placeOf(Key const& key, U32 rank) const {
    if (shape_.isLone) return isBefore(*slots_, key, rank) ? 1 : 0;
    Place const start = bucketOf(rank);
    Place const stop = start + patience;
    for (Place place = start; place != stop; ++place) {
      U32 const slotRank = slots_[place].rank();
      if (slotRank > rank) return place;
      if (slotRank == rank) {
        if (slots_[place].key == key) return place;
        return placeAmongEqualRanks(key, rank, place, start);
      }
    }
    return placeAmongEqualRanks(key, rank, stop, start);
  }

  static bool isBefore(Slot const& slot, Key const& key, U32 rank) {
    U32 const slotRank = slot.rank();
    return slotRank < rank || (slotRank == rank && !(slot.key == key) && slot.key < key);
  }

  // Goes on from `place`, `start` being where the search began.
  [[gnu::noinline]] Place placeAmongEqualRanks(Key const& key, U32 rank, Place place,
                                               Place start) const {
    auto const before = [&](Slot const& slot) { return isBefore(slot, key, rank); };
    U32 const patienceLeft = patience - std::min(patience, place - start);
    return patienceLeft == 0 ? searchByHalves(place, before)
                             : skipWhile(place, before, patienceLeft);
  }

  Slot* slotOf(Key const& key) const {
    if (!slots_) return nullptr;
    U32 const rank = rankOf(key);
    if (shape_.isLone) return slots_->holds(key, rank) ? slots_ : nullptr;
    Slot& slot = slots_[placeOf(key, rank)];
    return slot.holds(key, rank) ? &slot : nullptr;
  }

  Place filledFrom(Place place) const {
    for (U32 const end = capacity(); place < end; ++place) {
      if (slots_[place].isFilled()) return place;
    }
    return nowhere;
  }

  Place placeAfter(Key const& key, Place lastSeenAt) const {
    if (!slots_) return nowhere;
    auto const holdsKey = [&](Place place) {
      return place < capacity() && slots_[place].isFilled() && slots_[place].key == key;
    };
    Place const place = holdsKey(lastSeenAt) ? lastSeenAt : placeOf(key, rankOf(key));
    return filledFrom(holdsKey(place) ? place + 1 : place);
  }

  void copyEntry(Place place, std::optional<Entry>& entry) const {
    if (place != nowhere) entry.emplace(Entry{slots_[place].key, slots_[place].value});
  }

  void rebuild(int bucketBits, int tailBits) {
    U32 const oldCapacity = capacity();
    auto const layOut = [&](auto put) {
      Place next = 0;
      for (Slot* slot = slots_; slot != slots_ + oldCapacity; ++slot) {
        U32 const rank = slot->rank();
        if (rank == vacant) continue;
        next = std::max(next, bucketOf(rank, bucketBits));
        put(*slot, next++);
      }
      return next;
    };
    Place const end = layOut([](Slot&, Place) {});
    while (end >= (1U << bucketBits) + (1U << tailBits)) ++tailBits;

    U32 const newCapacity = (1U << bucketBits) + (1U << tailBits);
    static_assert(alignof(Slot) <= Pool::alignment);
    auto* const slots = static_cast<Slot*>(Pool::instance().allocate(newCapacity * sizeof(Slot)));
    std::uninitialized_default_construct_n(slots, newCapacity);
    if constexpr (isTriviallyRelocatable<Key> && isTriviallyRelocatable<Value>) {
      layOut([slots](Slot& slot, Place place) {
        std::memcpy(static_cast<void*>(slots + place), static_cast<void const*>(&slot),
                    sizeof slot);
      });
      // The entries have moved as bytes: their old places go without a destructor.
      if (Slot* const old = std::exchange(slots_, slots)) {
        Pool::instance().release(old, oldCapacity * sizeof(Slot));
      }
    } else {
      layOut([slots](Slot& slot, Place place) { slots[place].moveFrom(slot); });
      release(std::exchange(slots_, slots), oldCapacity);
    }
    shape_.bucketBits = static_cast<U8>(bucketBits);
    shape_.tailBits = static_cast<U8>(tailBits);
    shape_.isLone = false;
  }

  void fillLone(U32 rank, Key&& key, Value&& value) {
    slots_ = static_cast<Slot*>(Pool::instance().allocate(sizeof(Slot)));
    std::construct_at(slots_)->fill(rank, std::move(key), std::move(value));
    shape_ = {.size = 1, .isLone = true};
  }

  static void release(Slot* slots, U32 capacity) {
    if (!slots) return;
    std::destroy_n(slots, capacity);
    Pool::instance().release(slots, capacity * sizeof(Slot));
  }

  Slot* slots_ = nullptr;
  Shape shape_;
};

}  // namespace Kel
