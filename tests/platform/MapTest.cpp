/*
 * Checks the runtime's hash map and tree map against std::map and against walk orders worked out
 * by hand. Twins applies the same random insertions and removals to a runtime map and a standard
 * one, also in the middle of walks, and compares them entry by entry. ByReversedHash gives the
 * standard map the order in which the hash map walks, and the table of hash functions makes keys
 * spread well or collide. The other tests pin down empty, lone and growing maps, copies, reserved
 * room and values whose destruction changes the map.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>
#include <set>

#include "platform/kel/HashMap.h"
#include "platform/kel/Ptr.h"
#include "platform/kel/RbTreeMap.h"

namespace {

using testing::ElementsAre;

// A key whose hash the test chooses. The text is long enough to live on the heap, so the sanitizer
// sees an entry that is destroyed twice or never.
struct Key {
  U32 hash() const { return hashValue; }
  // Members compare in order of declaration, so number decides first and a tree of these keys is
  // sorted by number.
  auto operator<=>(Key const&) const = default;

  U32 number;
  U32 hashValue;
  std::string text = std::string(20, 'k');
};

// The same key as one pointer to an interned copy, which a hash map tells by the pointer alone.
class PointerKey {
 public:
  static constexpr bool isOnePointer = true;

  // A std::set keeps its elements in place, and inserting an equal key yields the one already
  // there, so equal keys get the same address.
  PointerKey(Key const& key) : key_(&*interned().insert(key).first) {}  // NOLINT: a conversion.

  U32 number() const { return key_->number; }
  U32 hash() const { return key_->hashValue; }
  // Only the vacant mark ranks ~0U. Other keys are capped one below it: hash ~0U reverses to
  // itself and is lowered to 0xfffffffe, the rank that hash 0x7fffffff has anyway.
  U32 reversedHash() const {
    return key_ == &vacant ? ~0U : std::min(Kel::bitReverse(hash()), ~0U - 1);
  }
  static std::uintptr_t vacantWord() { return reinterpret_cast<std::uintptr_t>(&vacant); }
  bool operator==(PointerKey const& other) const { return key_ == other.key_; }
  auto operator<=>(PointerKey const& other) const { return *key_ <=> *other.key_; }

 private:
  static std::set<Key>& interned() {
    static std::set<Key> keys;
    return keys;
  }

  // Marks a vacant slot by its address, not its value. A key with number 0 and hash 0 equals it
  // member by member, but its interned copy lives elsewhere and so stays distinct.
  static inline Key const vacant{};

  Key const* key_;
};

static_assert(Kel::OnePointerKey<PointerKey> && !Kel::OnePointerKey<Key>);

U32 numberOf(Key const& key) { return key.number; }
U32 numberOf(PointerKey const& key) { return key.number(); }

struct Hashing {
  char const* name;
  U32 (*hash)(U32);
};

// Numbers stay below 200, so a shift by 20 loses no bits. With fewValues they share at most five
// hashes, which gives long runs of equal rank.
Hashing const hashings[] = {
    {"mixed", [](U32 n) { return Kel::hashBits(n); }},
    {"sequential", [](U32 n) { return n; }},
    {"allEqual", [](U32) { return 7U; }},
    {"allInTheLastBucket", [](U32) { return ~0U; }},
    {"fewValues", [](U32 n) { return Kel::hashBits(n % 5); }},
    {"lowBitsZero", [](U32 n) { return n << 20; }},
    {"lowBitsOne", [](U32 n) { return n << 20 | 0xfffff; }},
};

// Sorts by the hash read from its lowest bit up, then by number among equal hashes. Hash 2
// reverses to 0x40000000 and hash 1 to 0x80000000, so 2 comes before 1.
struct ByReversedHash {
  template <class K>
  bool operator()(K const& a, K const& b) const {
    return std::pair(Kel::bitReverse(a.hash()), numberOf(a)) <
           std::pair(Kel::bitReverse(b.hash()), numberOf(b));
  }
};

// One of the runtime's maps beside a standard one of the same order, under random changes. Every
// step of a walk must land where the standard map says.
template <class Map, class Order, class K = Key>
class Twins {
 public:
  explicit Twins(U32 (*hash)(U32)) : hash_(hash) {}

  template <class StartAt>
  void exercise(StartAt startAt) {
    // A failed ASSERT only leaves the helper it stands in, so the loop looks for failures itself
    // and stops at the first bad round.
    for (int round = 0; round < 120 && !testing::Test::HasFailure(); ++round) {
      // Ten rounds that mostly insert alternate with ten that mostly remove, so the maps grow and
      // shrink repeatedly.
      insertionsInTen_ = round / 10 % 2 == 0 ? 8 : 1;
      change(40);
      walk(map_.begin(), model_.begin());
      K const key = randomKey();
      // The key is often absent, so the walk must start at the first entry not ordered before it,
      // as lower_bound does.
      walk(startAt(map_, key), model_.lower_bound(key));
    }
  }

 private:
  using Model = std::map<K, std::string, Order>;

  K randomKey() {
    // With only 200 numbers, insertions often meet a present key and removals often hit one. The
    // hash follows from the number, so equal numbers always mean equal keys.
    U32 const number = random_() % 200;
    return Key{number, hash_(number)};
  }

  void walk(Kel::Walk<Map> walk, typename Model::iterator expected) {
    for (; expected != model_.end(); ++walk) {
      ASSERT_TRUE(walk);
      // A copy, because the steps below may remove the entry that the walk stands on.
      K const key = expected->first;
      ASSERT_EQ(numberOf(walk->key), numberOf(key));
      ASSERT_EQ(walk->value, expected->second);
      if (random_() % 8 == 0) take(key);
      if (random_() % 2000 == 0) takeAll();
      change(random_() % 50 == 0 ? 60 : random_() % 2);
      // The changes may have erased the element behind the old iterator, so the place is looked up
      // anew. Entries added ahead of the key must be visited, and those added behind it must not.
      expected = model_.upper_bound(key);
    }
    ASSERT_FALSE(walk);
  }

  void change(std::size_t count) {
    while (count-- > 0) random_() % 10 < insertionsInTen_ ? assign(randomKey()) : take(randomKey());
    // Room is asked for only where the map has reserve. The request, from 0 to 99, may be less
    // than the map already holds.
    if constexpr (requires { map_.reserve(count); }) {
      if (random_() % 16 == 0) map_.reserve(random_() % 100);
    }
    ASSERT_EQ(map_.size(), model_.size());
  }

  void assign(K const& key) {
    std::string const value(20, "ab"[random_() % 2]);
    // assign reports whether anything changed. For a new key model_[key] starts as an empty
    // string, which never equals the 20 letters of value, so an insertion counts as a change; the
    // same letters again do not.
    EXPECT_EQ(map_.assign(key, value), std::exchange(model_[key], value) != value);
  }

  void take(K const& key) {
    // An absent key gives an empty node here, and then the map must return an empty value from
    // valueOf and nullopt from take.
    auto const expected = model_.extract(key);
    EXPECT_EQ(map_.valueOf(key), expected ? expected.mapped() : "");
    EXPECT_EQ(map_.take(key), expected ? std::optional(expected.mapped()) : std::nullopt);
    EXPECT_FALSE(map_.contains(key));
  }

  void takeAll() {
    // The key passed by reference is read again after its entry has been taken, so the walk must
    // keep that entry readable until it moves on.
    for (auto const& entry : map_) take(entry.key);
    EXPECT_TRUE(model_.empty());
  }

  U32 (*hash_)(U32);
  // Default seeded, so each run repeats the same sequence and a failure can be reproduced.
  std::mt19937 random_;
  U32 insertionsInTen_ = 0;
  Map map_;
  Model model_;
};

TEST(HashMapTest, AgreesWithAStandardMapUnderRandomChangesDuringWalks) {
  for (Hashing const& hashing : hashings) {
    SCOPED_TRACE(hashing.name);
    Twins<Kel::HashMap<Key, std::string>, ByReversedHash>(hashing.hash)
        .exercise([](auto const& map, Key const& key) { return map.startAtHash(key); });
  }
}

TEST(HashMapTest, WithKeysOfOnePointerAgreesWithAStandardMapUnderRandomChangesDuringWalks) {
  for (Hashing const& hashing : hashings) {
    SCOPED_TRACE(hashing.name);
    Twins<Kel::HashMap<PointerKey, std::string>, ByReversedHash, PointerKey>(hashing.hash)
        .exercise([](auto const& map, PointerKey const& key) { return map.startAtHash(key); });
  }
}

TEST(HashMapTest, TellsTheEmptyStringFromAVacantSlot) {
  Kel::HashMap<Kel::String, int> map;
  std::vector<Kel::String> const keys = {"", "a", "b", "c", "d", "e"};
  for (std::size_t n = 0; n < keys.size(); ++n) map.insert(keys[n], int(n));
  for (std::size_t n = 0; n < keys.size(); ++n) EXPECT_EQ(map.valueOf(keys[n]), int(n));
  // take returns an optional, so 0 means that an entry with this value was found, not that there
  // was none.
  EXPECT_EQ(map.take(""), 0);
  EXPECT_FALSE(map.contains(""));
  EXPECT_EQ(map.size(), keys.size() - 1);
  EXPECT_TRUE(map.insertIfAbsent("", 9));
  EXPECT_EQ(map.valueOf(""), 9);
}

TEST(RbTreeMapTest, AgreesWithAStandardMapUnderRandomChangesDuringWalks) {
  // Numbers alone decide the order here, so one hash function is enough.
  Twins<Kel::RbTreeMap<Key, std::string>, std::less<>>(hashings[0].hash)
      .exercise([](auto const& map, Key const& key) { return map.startAt(key); });
}

template <class Map>
std::vector<U32> keysOf(Map const& map) {
  std::vector<U32> keys;
  for (auto const& entry : map) keys.push_back(entry.key);
  return keys;
}

TEST(HashMapTest, WalksInBitReversedOrder) {
  Kel::HashMap<U32, bool> map;
  EXPECT_FALSE(map.startAtHash(0));
  for (U32 const key : {0U, 1U, 2U, 3U, 4U, 6U, 7U, 0x100U, 0x10000U, 0x80000000U}) {
    map.insert(key, true);
  }
  // Reversed, 0x80000000 becomes 1, 0x100 becomes 0x800000, and 4, 2 and 6 become 0x20000000,
  // 0x40000000 and 0x60000000. The odd keys end up with the top bit set and come last.
  EXPECT_THAT(keysOf(map), ElementsAre(0, 0x80000000, 0x10000, 0x100, 4, 2, 6, 1, 3, 7));
  // 5 is absent and reverses to 0xa0000000; the next rank present is that of 3, 0xc0000000.
  EXPECT_EQ(map.startAtHash(5)->key, 3);
}

// Keys that share a rank are told apart where the new one would be placed.
TEST(HashMapTest, InsertsOnlyAnAbsentKey) {
  Kel::HashMap<Key, int> map;
  for (U32 number = 0; number < 40; ++number) {
    EXPECT_TRUE(map.insertIfAbsent({number, number % 3}, int(number)));
  }
  for (U32 number = 0; number < 40; ++number) {
    // The refused value -1 must not replace the stored one, which the next line checks.
    EXPECT_FALSE(map.insertIfAbsent({number, number % 3}, -1));
    EXPECT_EQ(map.valueOf({number, number % 3}), int(number));
  }
  EXPECT_EQ(map.size(), 40);
}

// Room made ahead changes neither the entries nor the order of a walk, whether the map was empty,
// lone or a table, and whether the room is more or less than it has.
TEST(HashMapTest, RoomMadeAheadKeepsEntriesAndOrder) {
  for (std::size_t const before : {0, 1, 5, 30}) {
    for (std::size_t const room : {0, 2, 3, 48, 49, 1000}) {
      Kel::HashMap<Key, int> grown;
      Kel::HashMap<Key, int> reserved;
      auto const fill = [](Kel::HashMap<Key, int>& map, U32 from, U32 to) {
        for (U32 number = from; number < to; ++number) {
          // Seven hashes serve up to 90 numbers, so the order within a run of equal hashes is
          // compared as well.
          map.insert({number, Kel::hashBits(number % 7)}, int(number));
        }
      };
      fill(grown, 0, U32(before + 60));
      fill(reserved, 0, U32(before));
      reserved.reserve(room);
      EXPECT_EQ(reserved.size(), before);
      fill(reserved, U32(before), U32(before + 60));
      std::vector<std::pair<U32, int>> grownEntries;
      std::vector<std::pair<U32, int>> reservedEntries;
      for (auto const& [key, value] : grown) grownEntries.emplace_back(key.number, value);
      for (auto const& [key, value] : reserved) reservedEntries.emplace_back(key.number, value);
      EXPECT_EQ(reservedEntries, grownEntries) << before << " entries, room for " << room;
    }
  }
  Kel::HashMap<Kel::String, int> empty;
  empty.reserve(48);
  EXPECT_TRUE(empty.empty());
  // Reserved room without entries must still look empty to a walk and to take.
  EXPECT_FALSE(empty.begin());
  EXPECT_EQ(empty.take("eth1"), std::nullopt);
  empty.insert("eth1", 1);
  EXPECT_EQ(empty.take("eth1"), 1);
  EXPECT_TRUE(empty.empty());
}

// A copy is filled in walk order, which piles its entries into the lowest buckets.
TEST(HashMapTest, ALargeCopyIsEqualAndIndependent) {
  Kel::HashMap<U32, U32> map;
  for (U32 i = 0; i < 20'000; ++i) map.assign(Kel::hashBits(i), i);
  Kel::HashMap<U32, U32> copy = map;
  std::vector<U32> const keys = keysOf(map);
  EXPECT_EQ(keysOf(copy), keys);
  // Empties the copy while walking the original. If they shared storage, this walk or the last
  // comparison with keys would fail.
  for (auto const& [key, value] : map) ASSERT_EQ(copy.take(key), value);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(keysOf(map), keys);
}

// A map of one keeps its entry as its whole table; keys of the highest rank (all ones, and the one
// whose reversed bits are one short of that) still sort, and a walk follows the map as it grows
// from one entry to many and shrinks back.
TEST(HashMapTest, ALoneEntryGrowsIntoATableAndBackUnderAWalk) {
  Kel::HashMap<U32, int> map;
  EXPECT_FALSE(map.begin());
  EXPECT_FALSE(map.startAtHash(~0U));
  EXPECT_EQ(map.take(~0U), std::nullopt);
  map.insert(~0U, 1);
  EXPECT_FALSE(map.insertIfAbsent(~0U, 2));
  EXPECT_EQ(map.valueOf(~0U), 1);
  EXPECT_FALSE(map.contains(0x7fffffff));
  // 0x7fffffff reverses to 0xfffffffe, one below ~0U, so the start falls on the lone entry just
  // after it.
  EXPECT_EQ(map.startAtHash(0x7fffffff)->key, ~0U);
  map.insert(0x7fffffff, 2);
  EXPECT_THAT(keysOf(map), ElementsAre(0x7fffffff, ~0U));
  EXPECT_EQ(map.take(~0U), 1);
  EXPECT_EQ(map.take(0x7fffffff), 2);
  EXPECT_TRUE(map.empty());

  map.insert(0, 0);
  std::vector<U32> visited;
  for (auto const& entry : map) {
    visited.push_back(entry.key);
    if (entry.key == 0) {
      // Key 0 has the lowest rank, so the 40 new keys all lie ahead and the walk must reach them,
      // 41 entries in total.
      for (U32 key = 1; key <= 40; ++key) map.insert(key, int(key));
    }
  }
  EXPECT_EQ(visited, keysOf(map));
  EXPECT_EQ(visited.size(), 41);

  // This is 31, whose five low bits are ones; no other key up to 40 reverses to a higher rank.
  U32 const last = visited.back();
  visited.clear();
  for (auto const& entry : map) {
    visited.push_back(entry.key);
    for (U32 key = 0; key <= 40; ++key) {
      // The first step, at key 0, already removes everything but the last key, including the entry
      // the walk stands on.
      if (key != last) map.take(key);
    }
  }
  EXPECT_THAT(visited, ElementsAre(0, last));
  EXPECT_THAT(keysOf(map), ElementsAre(last));
}

TEST(HashMapTest, TheEmptyStringIsALoneEntryLikeAnyOther) {
  Kel::HashMap<Kel::String, int> map;
  map.insert("", 1);
  EXPECT_EQ(map.valueOf(""), 1);
  EXPECT_FALSE(map.contains("a"));
  EXPECT_FALSE(map.insertIfAbsent("", 2));
  std::vector<std::string> visited;
  for (auto const& entry : map) {
    visited.emplace_back(entry.key.view());
    // Inserted while the walk stands on the only entry, so the walk must carry on from a lone
    // entry into whatever holds two.
    if (entry.key.empty()) map.insert("a", 2);
  }
  EXPECT_THAT(visited, ElementsAre("", "a"));
  EXPECT_EQ(map.take(""), 1);
  EXPECT_EQ(map.take("a"), 2);
  EXPECT_FALSE(map.begin());
}

TEST(HashMapTest, AWalkSurvivesAValueWhoseDestructorChangesTheMap) {
  struct Value : Kel::PtrInterface {
    explicit Value(std::function<void()> atEnd) : atEnd(std::move(atEnd)) {}
    ~Value() override { atEnd(); }

    std::function<void()> atEnd;
  };
  Kel::HashMap<U32, Kel::Ptr<Value>> map;
  for (U32 key = 0; key < 8; ++key) {
    // Flipping bit 2 pairs neighbours in walk order, which is 0, 4, 2, 6, 1, 5, 3, 7. Dropping the
    // value of 0 takes 4 away, just where the walk would go next, so it must land on 2; likewise
    // 6, 5 and 7 are never visited.
    map.insert(key, Kel::make<Value>([&map, key] { map.take(key ^ 4); }));
  }
  std::vector<U32> visited;
  for (auto const& entry : map) {
    visited.push_back(entry.key);
    map.take(entry.key);
  }
  EXPECT_THAT(visited, ElementsAre(0, 2, 1, 3));
  EXPECT_TRUE(map.empty());
}

}  // namespace
