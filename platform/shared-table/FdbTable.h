#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/bridging/HostKey.h"
#include "platform/kel/HashMap.h"
#include "platform/net/IntfId.h"
#include "platform/shared-table/Exception.h"

namespace Crum::Bridging {

using ::Bridging::HostKey;

// One learnt address. The default is the empty entry, which stands for an absent one. Its text form
// is the name of its interface.
struct CrumFdbStatus {
  static CrumFdbStatus fromText(std::string_view text) { return {{}, Quarn::IntfId(text)}; }
  bool operator==(CrumFdbStatus const&) const = default;

  HostKey key;
  Quarn::IntfId intf;
};

std::ostream& operator<<(std::ostream& out, CrumFdbStatus const& entry);

// The FDB entries of all VLANs. The keys lie in one dense array, because every reader that wants a
// single VLAN has to walk all of them.
class FdbTable {
 public:
  using Key = HostKey;
  using Value = CrumFdbStatus;

  std::size_t size() const { return keys_.size(); }
  bool contains(HostKey const& key) const { return slots_.contains(key); }
  auto begin() const { return slots_.begin(); }
  auto end() const { return slots_.end(); }

  // The empty entry for an absent key. May raise `Lumo::CorruptionDetectedException`.
  CrumFdbStatus entry(HostKey const& key) const;

  // The fast walk. `visit` must not change the table. May raise the same exception, part of the way
  // through.
  template <class Visit>
  void forEachKey(Visit const& visit) const {
    for (HostKey const& key : std::span(keys_).first(std::min(size(), damage_.reachableKeys))) {
      visit(key);
    }
    if (damage_.reachableKeys < size()) throw Lumo::CorruptionDetectedException("broken key chain");
  }

  // A reader has found the table corrupt. Reports that as an exception that has ended here.
  void corruptionDetected(std::string_view message) const;

  // Both return whether anything has changed.
  bool assign(HostKey const& key, Quarn::IntfId const& intf);
  bool remove(HostKey const& key);

  // Stands in for a writer that has scribbled over the shared memory.
  struct Damage {
    std::optional<HostKey> unreadableEntry;
    std::size_t reachableKeys = std::numeric_limits<std::size_t>::max();
  };
  void damageIs(Damage const& damage) { damage_ = damage; }

 private:
  struct Slot {
    bool operator==(Slot const&) const = default;

    std::size_t index = 0;  // In `keys_`.
    Quarn::IntfId intf;
  };

  std::vector<HostKey> keys_;
  Kel::HashMap<HostKey, Slot> slots_;
  Damage damage_;
};

}  // namespace Crum::Bridging
