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
  static constexpr std::size_t bytesPerWatch() {
    return sizeof(Watch<Kel::Entity>) + sizeof(std::unique_ptr<Kel::NotifieeBase>);
  }

 protected:
  explicit PeerTopology(Peer& peer) : peer_(peer) {}

  // Brings the topology's own report up to date. False if there is none to hold ports.
  virtual bool reportTopology() = 0;
  virtual void reportPort(Port port, Kel::Name const& name) = 0;

  template <class Entities>
  void markPorts(Entities const& entities) {
    for (auto const& [key, entity] : entities) markPort(entity->name());
  }

  // From now on a change of the entry marks the port. The entry may be none; all the entries of a
  // topology must be of one type.
  template <class Entry>
  void watchPort(Port port, Kel::Ptr<Entry const> const& entry) {
    if (port >= watches_.size()) watches_.resize(peer_.portCount());
    std::unique_ptr<Kel::NotifieeBase>& watch = watches_[port];
    if (!entry) return watch.reset();
    if (!watch) watch = std::make_unique<Watch<Entry>>(this);
    static_cast<Watch<Entry>&>(*watch).notifierIs(entry);
  }

  // Drops every watch and mark, for a topology that starts afresh.
  void forgetPorts() {
    watches_.clear();
    changedPorts_.clear();
  }

 private:
  template <class Entry>
  struct Watch final : Kel::Reactor<PeerTopology, Entry const> {
    explicit Watch(PeerTopology* topology) { this->ownerIs(topology); }
    void onAttribute(Kel::AttributeId) override {
      this->owner().markPort(this->notifier()->name());
    }
  };

  Peer& peer_;
  bool isChanged_ = false;
  std::vector<Port> changedPorts_;
  std::vector<std::unique_ptr<Kel::NotifieeBase>> watches_;
};

}  // namespace Host
