#pragma once

#include <array>
#include <memory>
#include <vector>

#include "host/Peer.h"
#include "platform/kel/Entity.h"
#include "platform/kel/Pool.h"

namespace Host {

// What a peer keeps of one topology: which of its ports have changed since its last report, and a
// watch on each port's configuration entry. Reporting a port that has not changed must be harmless.
class PeerTopology : public Kel::Component {
  KEL_OWNS_PARTS

 public:
  using Port = Peer::Port;

  void markChanged();
  void markPort(Port port);
  void markPort(Kel::Name const& name) { markPort(peer_.portOf(name)); }

  void report();

  // What watching one port takes, on top of the entry itself.
  static constexpr std::size_t bytesPerWatch() { return sizeof(Watch<Kel::Entity>); }

 protected:
  explicit PeerTopology(Peer& peer) : peer_(peer), serial_(++peer.lastSerial_) {}

  // Brings the topology's own report up to date. False if there is none to hold ports.
  virtual bool reportTopology() = 0;
  virtual void reportPort(Port port, Kel::Name const& name) = 0;

  // Reports every port of the topology, each once, without their being marked. See
  // `markEveryPort`. It comes after the ports that were marked while the topology started afresh,
  // which go first, as they did when every port was marked.
  virtual void reportEveryPort() {}

  // For a topology that has just started afresh, in its report: that report goes on to
  // `reportEveryPort`, which finds the ports more cheaply than marks would. If there are ports,
  // the topology takes another turn after this one, as their marks would have given it.
  void markEveryPort(bool hasPorts) {
    isEveryPortMarked_ = true;
    if (hasPorts) markChanged();
  }

  template <class Entities>
  void markPorts(Entities const& entities) {
    for (auto const& [key, entity] : entities) markPort(entity->name());
  }

  // From now on a change of the entry marks the port. The entry may be none; all the entries of a
  // topology must be of one type. Inlined, as every report of a port runs it.
  template <class Entry>
  [[gnu::always_inline]] void watchPort(Port port, Kel::Ptr<Entry const> const& entry) {
    if (port >= watchCount_) {
      if (!entry) return;
      watchesGrown<Entry>();
    }
    watchAt<Entry>()[port].watch(entry);
  }

  // The entry that the port's watch follows, if any.
  template <class Entry>
  Kel::Ptr<Entry const> watchedEntry(Port port) const {
    return port < watchCount_ ? watchAt<Entry>()[port].notifier() : nullptr;
  }

  // Drops every watch and mark, for a topology that starts afresh.
  void forgetPorts() {
    watches_.reset();
    watchAt_ = nullptr;
    watchCount_ = 0;
    firstMarkCount_ = 0;
    changedPorts_.clear();
    isEveryPortMarked_ = false;
  }

 private:
  template <class Entry>
  struct Watch final : Kel::Reactor<PeerTopology, Entry const> {
    void ownerIs(PeerTopology* topology) { Kel::Component::ownerIs(topology); }

    // A watch has nothing to catch up with when it moves.
    void watch(Kel::Ptr<Entry const> const& entry) {
      if (entry != this->notifier()) this->bindQuietly(entry);
    }

    // A watch's port is its place among the topology's watches.
    void onAttribute(Kel::AttributeId) override {
      this->owner().markPort(static_cast<Port>(this - this->owner().template watchAt<Entry>()));
    }
  };

  struct WatchesBase {
    virtual ~WatchesBase() = default;
  };

  // A watch for each port that the peer knows, in one block from the runtime's pool: there are
  // many.
  template <class Entry>
  struct Watches final : WatchesBase {
    Watches(PeerTopology* topology, std::size_t count)
        : size(count),
          at(static_cast<Watch<Entry>*>(Kel::Pool::instance().allocate(count * sizeof *at))) {
      std::uninitialized_value_construct_n(at, count);
      for (std::size_t port = 0; port < count; ++port) at[port].ownerIs(topology);
    }
    Watches(Watches const&) = delete;
    Watches& operator=(Watches const&) = delete;
    // Last to first, as an array goes.
    ~Watches() override {
      for (std::size_t port = size; port-- > 0;) std::destroy_at(at + port);
      Kel::Pool::instance().release(at, size * sizeof *at);
    }
    std::size_t size;
    Watch<Entry>* at;
  };

  // Room for every port that the peer knows, with the watches kept. Out of line, so that watching
  // stays short.
  template <class Entry>
  [[gnu::noinline]] void watchesGrown() {
    auto grown = std::make_unique<Watches<Entry>>(this, peer_.portCount());
    for (Port port = 0; port < watchCount_; ++port) {
      grown->at[port].watch(watchAt<Entry>()[port].notifier());
    }
    watchAt_ = grown->at;
    watchCount_ = static_cast<Port>(grown->size);
    watches_ = std::move(grown);
  }

  // The watches' array, kept at hand so that finding a port's watch reads no other block.
  template <class Entry>
  Watch<Entry>* watchAt() const {
    return static_cast<Watch<Entry>*>(watchAt_);
  }

  // Most reports have a port or two: their marks stay in place, and only the ports after them need
  // a list.
  static constexpr std::size_t marksInPlace = 2;

  friend class Peer;

  Peer& peer_;
  bool isChanged_ = false;
  bool isEveryPortMarked_ = false;
  U8 firstMarkCount_ = 0;
  std::array<Port, marksInPlace> firstMarks_{};
  Port watchCount_ = 0;
  U32 serial_;  // See `Peer::lastSerial_`.
  void* watchAt_ = nullptr;
  std::unique_ptr<WatchesBase> watches_;
  std::vector<Port> changedPorts_;
};

}  // namespace Host
