#pragma once

#include <memory>
#include <vector>

#include "host/Peer.h"
#include "platform/kel/Entity.h"

namespace Host {

// What a peer keeps of one topology: which of its ports have changed since its last report, and a
// watch on each port's configuration entry. Reporting a port that has not changed must be harmless.
class PeerTopology : public Kel::Component {
 public:
  using Port = Peer::Port;

  void markChanged();
  void markPort(Port port);
  void markPort(Kel::Name const& name) { markPort(peer_.portOf(name)); }

  void report();

  // What watching one port takes, on top of the entry itself.
  static constexpr std::size_t bytesPerWatch() { return sizeof(Watch<Kel::Entity>); }

 protected:
  explicit PeerTopology(Peer& peer) : peer_(peer) {}

  // Brings the topology's own report up to date. False if there is none to hold ports.
  virtual bool reportTopology() = 0;
  virtual void reportPort(Port port, Kel::Name const& name) = 0;

  // Reports every port of the topology, each once, without their being marked. See
  // `markEveryPort`.
  virtual void reportEveryPort() {}

  // For a topology that has just started afresh: its next report goes to `reportEveryPort`, which
  // finds the ports more cheaply than marks would.
  void markEveryPort() {
    isEveryPortMarked_ = true;
    markChanged();
  }

  template <class Entities>
  void markPorts(Entities const& entities) {
    for (auto const& [key, entity] : entities) markPort(entity->name());
  }

  // From now on a change of the entry marks the port. The entry may be none; all the entries of a
  // topology must be of one type.
  template <class Entry>
  void watchPort(Port port, Kel::Ptr<Entry const> const& entry) {
    auto* watches = static_cast<Watches<Entry>*>(watches_.get());
    if (!watches || port >= watches->size) {
      if (!entry) return;
      watches = watchesGrown<Entry>();
    }
    watches->at[port].watch(entry);
  }

  // Drops every watch and mark, for a topology that starts afresh.
  void forgetPorts() {
    watches_.reset();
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
      auto const& watches = *static_cast<Watches<Entry> const*>(this->owner().watches_.get());
      this->owner().markPort(static_cast<Port>(this - watches.at.get()));
    }
  };

  struct WatchesBase {
    virtual ~WatchesBase() = default;
  };

  // A watch for each port that the peer knows, in one block: there are many.
  template <class Entry>
  struct Watches final : WatchesBase {
    Watches(PeerTopology* topology, std::size_t count)
        : size(count), at(std::make_unique<Watch<Entry>[]>(count)) {
      for (std::size_t port = 0; port < count; ++port) at[port].ownerIs(topology);
    }
    std::size_t size;
    std::unique_ptr<Watch<Entry>[]> at;
  };

  // Room for every port that the peer knows, with the watches kept.
  template <class Entry>
  Watches<Entry>* watchesGrown() {
    auto grown = std::make_unique<Watches<Entry>>(this, peer_.portCount());
    if (auto const* const old = static_cast<Watches<Entry> const*>(watches_.get())) {
      for (std::size_t port = 0; port < old->size; ++port) {
        grown->at[port].watch(old->at[port].notifier());
      }
    }
    watches_ = std::move(grown);
    return static_cast<Watches<Entry>*>(watches_.get());
  }

  Peer& peer_;
  bool isChanged_ = false;
  bool isEveryPortMarked_ = false;
  std::vector<Port> changedPorts_;
  std::unique_ptr<WatchesBase> watches_;
};

}  // namespace Host
