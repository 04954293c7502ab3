/*
 * Turns spanning tree configuration into status, one Topology object per pair of instance and
 * name. Configuration notices only mark topologies or ports; the status is written later, when the
 * base class calls the overrides. `reportTopology` has to come first and return true, because the
 * port overrides use `status_` unchecked. Each report looks the configuration up afresh, so it
 * does not matter which notice led to it.
 */
#include "host/EnginePeer.h"

#include "host/PeerTopology.h"

namespace Host {

// Exists while a topology of its instance and name is configured or reported.
class EnginePeer::Topology final : public PeerTopology {
 public:
  Topology(EnginePeer& peer, Kel::Name instance, Kel::Name name)
      : PeerTopology(peer), peer_(peer), instance_(std::move(instance)), name_(std::move(name)) {}

 private:
  struct KelMstiConfig : Kel::Reactor<Topology, Stp::MstiConfig const> {
    // The flag decides whether there is a status at all, so it marks the topology and not its
    // ports.
    void onEnabled() override { owner().markChanged(); }
    void onMstiPortConfig(Kel::Name name) override { owner().markPort(name); }
    void onMstiPortConfig() override { owner().markAllPorts(); }
  };

  // Both sides are needed: with ports A and B in the status and B and C in the configuration, A is
  // marked to be deleted and C to be created. A status implies an enabled configuration, so the
  // first check covers a null notifier too.
  void markAllPorts() {
    if (!status_) return;
    markPorts(status_->mstiPortStatus());
    markPorts(config_.notifier()->mstiPortConfig());
  }

  bool reportTopology() override {
    auto const instance = peer_.config_.notifier()->stpiConfig(instance_);
    auto const config = instance ? instance->mstiConfig(name_) : nullptr;
    bool const isReplaced = config != config_.notifier();
    config_.notifierIs(config);
    // Drops only the map's reference. The steps below still use this object, so they rely on a
    // reference held elsewhere.
    if (!config) peer_.topologies_.erase({instance_, name_});

    // A disabled configuration loses its status like a missing one, but the object stays in the
    // map, where `onEnabled` can mark it again.
    auto const status = config && config->enabled() ? statusIs(config->instanceId()) : nullptr;
    if (!status) statusDel();
    isNew_ = false;
    if (isReplaced || status != status_) {
      forgetPorts();
      // A status that already has ports, such as one from before this peer, is compared port by
      // port instead.
      isNew_ = status && status->mstiPortStatus().empty();
      status_ = status;
      if (isNew_) {
        markEveryPort(!config->mstiPortConfig().empty());
      } else {
        markAllPorts();
      }
    }
    return status_ != nullptr;
  }

  Kel::Ptr<Stp::MstiStatus> statusIs(Stp::InstanceId instanceId) {
    auto const instance = peer_.status_->stpiStatusIs(instance_);
    auto const old = instance->mstiStatus(name_);
    // A status with another id is not reused: if the old one has 1 and the configuration now says
    // 2, it goes before the new one is requested.
    if (old && old->instanceId() != instanceId) instance->mstiStatusDel(name_);
    return instance->mstiStatusIs(name_, instanceId);
  }

  void statusDel() {
    auto const instance = peer_.status_->stpiStatus(instance_);
    if (!instance) return;
    instance->mstiStatusDel(name_);
    // The instance's status goes with its last topology.
    if (instance->mstiStatus().empty()) peer_.status_->stpiStatusDel(instance_);
  }

  // With an empty status, only the entries have ports to report.
  void reportEveryPort() override {
    Kel::Ptr<Stp::MstiConfig const> const config = config_.notifier();
    status_->mstiPortStatusReserve(config->mstiPortConfig().size());
    for (auto const& [name, entry] : config->mstiPortConfig()) {
      // Passes the entry at hand, which saves a look-up and leaves `isNew_` set for the ports that
      // follow.
      reportPort(peer_.portOf(name), name, entry);
    }
  }

  // A marked port goes before every port of a new status, which then looks each port up.
  void reportPort(Port port, Kel::Name const& name) override {
    isNew_ = false;
    reportPort(port, name, config_.notifier()->mstiPortConfig(name));
  }

  void reportPort(Port port, Kel::Name const& name,
                  Kel::Ptr<Stp::MstiPortConfig const> const& entry) {
    // Comes before the checks, so that a disabled entry is handed to the watch as well.
    watchPort(port, entry);
    if (!entry || !entry->enabled()) {
      status_->mstiPortStatusDel(name);
    } else if (isNew_ || !status_->mstiPortStatus().contains(name)) {
      auto const report = Kel::make<Stp::MstiPortStatus>(name);
      // Set before the put, so that the port status enters the directory already forwarding.
      report->stateIs(Stp::PortState::forwarding);
      status_->mstiPortStatusPut(report);
    }
  }

  EnginePeer& peer_;
  Kel::Name instance_;
  Kel::Name name_;
  Kel::Input<KelMstiConfig> config_{this};
  Kel::Ptr<Stp::MstiStatus> status_;

  // The status has been empty since this pass began, and the pass reports each port once: there
  // is no port status to look for.
  bool isNew_ = false;
};

EnginePeer::EnginePeer(Kel::Ptr<Stp::Config const> const& config, Kel::Ptr<Stp::Status> status)
    : config_(this, config), status_(std::move(status)) {
  // Also marks what the given status already holds, so that a leftover topology without
  // configuration gets deleted.
  handleStpiConfig();
}

void EnginePeer::handleStpiConfig(Kel::Name const& instance) {
  auto const markAll = [&](auto const& topologies) {
    for (auto const& [name, topology] : topologies) markTopology(instance, name);
  };
  auto const config = config_.notifier()->stpiConfig(instance);
  // A disabled topology has no status, so once its configuration is gone only the old
  // configuration still names it. This has to be read before `reconcile` below moves the watch to
  // the new one.
  if (auto const* const old = instances_.watched(instance)) markAll(old->mstiConfig());
  if (auto const status = status_->stpiStatus(instance)) markAll(status->mstiStatus());
  if (config) markAll(config->mstiConfig());
  instances_.reconcile(instance, config);
}

void EnginePeer::handleStpiConfig() {
  // Reaches instances that have a status but no configuration any more. Those with both are
  // handled twice, which finds the same Topology objects again.
  for (auto const& [name, status] : status_->stpiStatus()) handleStpiConfig(name);
  for (auto const& [name, config] : config_.notifier()->stpiConfig()) handleStpiConfig(name);
}

void EnginePeer::markTopology(Kel::Name const& instance, Kel::Name const& name) {
  // A new key gets a null pointer here, which the next line fills.
  Kel::Ptr<Topology>& topology = topologies_[{instance, name}];
  if (!topology) topology = Kel::make<Topology>(*this, instance, name);
  topology->markChanged();
}

}  // namespace Host
