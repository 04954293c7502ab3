#include "host/ForwardingPeer.h"

#include <algorithm>

#include "host/PeerTopology.h"

namespace Host {

using Bridging::VlanId;
using Bridging::Topology::TopoConfig;
using Bridging::Topology::TopoPortConfig;
using Bridging::Topology::TopoPortStatus;
using Bridging::Topology::TopoStatus;

// Exists while a topology of its name is configured, reported or has a VLAN.
class ForwardingPeer::Topology final : public PeerTopology {
 public:
  Topology(ForwardingPeer& peer, Kel::Name name)
      : PeerTopology(peer), peer_(peer), name_(std::move(name)) {}

  void vlanInc(int step) {
    vlans_ += step;
    recheck();
    markChanged();
  }

  // The next report looks the topology's configuration and report up again.
  void recheck() { isChecked_ = false; }

  void vlansOnPortInc(Port port, int step) {
    bool const wasMember = isMember(port);
    portRecord(port).vlans += step;
    // Without a report there is nothing to change: the one that comes marks every member.
    if (isMember(port) != wasMember && status_) markPort(port);
  }

 private:
  struct KelTopoConfig : Kel::Reactor<Topology, TopoConfig const> {
    void onTopoPortConfig(Quarn::IntfId intf) override { owner().markEntry(intf); }
    void onTopoPortConfig() override { owner().markAllPorts(); }
  };

  // What the topology keeps of one port: in how many of its VLANs the port is, and whether the
  // port's watch follows the entry that the configuration holds for it now.
  struct PortRecord {
    U16 vlans : 15 = 0;  // A topology has fewer VLANs than this holds.
    bool isEntryWatched : 1 = false;
  };

  PortRecord& portRecord(Port port) {
    if (port >= ports_.size()) ports_.resize(peer_.portCount());
    return ports_[port];
  }

  bool isMember(Port port) const { return port < ports_.size() && ports_[port].vlans > 0; }

  // The entry of a port that is no member has no report to follow it: the port was marked when it
  // stopped being one, and its report goes then.
  void markEntry(Quarn::IntfId const& intf) {
    bool const isAnswer = intf == answered_;
    Port const port = isAnswer ? answeredPort_ : peer_.portOf(intf.stringValue());
    if (port < ports_.size()) ports_[port].isEntryWatched = false;
    if (isAnswer || isMember(port)) markPort(port);
  }

  void markAllPorts() {
    for (Port port = 0; port < ports_.size(); ++port) {
      ports_[port].isEntryWatched = false;
      if (isMember(port)) markPort(port);
    }
    if (status_) markPorts(status_->topoPortStatus());
  }

  // The port's entry, from then on watched. Only a change of the configuration's entries, which
  // marks the port, leaves the watch behind.
  Kel::Ptr<TopoPortConfig const> watchedEntryOf(Port port, Quarn::IntfId const& intf) {
    PortRecord& record = ports_[port];
    if (record.isEntryWatched) return watchedEntry<TopoPortConfig>(port);
    Kel::Ptr<TopoPortConfig const> entry = config_.notifier()->topoPortConfig(intf);
    watchPort(port, entry);
    record.isEntryWatched = true;
    return entry;
  }

  // Entries are only ever replaced, never changed, so what the last look-up found holds until the
  // configuration, the reports or the VLANs change.
  bool reportTopology() override {
    isNew_ = false;
    if (isChecked_) return status_ != nullptr;
    bool const isReported = checkTopology();
    isChecked_ = true;
    return isReported;
  }

  bool checkTopology() {
    Kel::Ptr<TopoConfig const> const config = peer_.config_.notifier()->topoConfig(name_);
    Kel::Ptr<TopoStatus> status = peer_.status_->topoStatus(name_);
    bool const isRight = config && status && status->nonce() == config->nonce();
    if (isRight && config == config_.notifier() && status == status_) return true;

    forgetPorts();
    for (PortRecord& record : ports_) record.isEntryWatched = false;
    config_.notifierIs(config);
    if (!config && vlans_ == 0) peer_.topologies_.take(name_);
    if (!isRight) {
      peer_.status_->topoStatusDel(name_);
      status = config ? peer_.status_->topoStatusIs(name_, config->nonce()) : nullptr;
    }
    status_ = status;
    isNew_ = status_ && status_->topoPortStatus().empty();
    if (isNew_) {
      markEveryPort(
          std::ranges::any_of(ports_, [](PortRecord record) { return record.vlans > 0; }));
    } else if (status_) {
      markAllPorts();
    }
    return status_ != nullptr;
  }

  // With an empty report, only the members have ports to report.
  void reportEveryPort() override {
    status_->topoPortStatusReserve(std::size_t(
        std::ranges::count_if(ports_, [](PortRecord record) { return record.vlans > 0; })));
    for (Port port = 0; port < ports_.size(); ++port) {
      if (isMember(port)) reportOne(port, peer_.nameOf(port));
    }
  }

  // A marked port goes before every port of a new report, which then looks each report up: a port
  // of both would otherwise be made twice.
  void reportPort(Port port, Kel::Name const& name) override {
    isNew_ = false;
    reportOne(port, name);
  }

  void reportOne(Port port, Kel::Name const& name) {
    Quarn::IntfId const intf(name);
    if (!isMember(port)) {
      watchPort<TopoPortConfig>(port, nullptr);
      if (port < ports_.size()) ports_[port].isEntryWatched = false;
      status_->topoPortStatusDel(intf);
      return;
    }
    auto const entry = watchedEntryOf(port, intf);
    auto const state = entry ? entry->state() : config_.notifier()->defaultState();
    if (auto const reported = isNew_ ? nullptr : status_->topoPortStatus(intf)) {
      return reported->stateIs(state);
    }
    auto const report = Kel::make<TopoPortStatus>(intf, ++peer_.lastNonce_);
    report->stateIs(state);
    // The agent answers inside the write with the port's entry, which the next pass follows: by
    // then the entry has often changed again.
    answered_ = intf;
    answeredPort_ = port;
    status_->topoPortStatusPut(report);
    answered_ = {};
  }

  // What every report reads comes first, next to the marks.
  Kel::Ptr<TopoStatus> status_;
  bool isChecked_ = false;
  // The report has been empty since this pass began, and only `reportEveryPort` has reported
  // ports since, each once: there is no port report to look for.
  bool isNew_ = false;
  int vlans_ = 0;
  std::vector<PortRecord> ports_;
  ForwardingPeer& peer_;
  Kel::Name name_;
  Kel::Input<KelTopoConfig> config_{this};
  Quarn::IntfId answered_;  // The port whose new report is being written, and its number.
  Port answeredPort_ = 0;
};

ForwardingPeer::ForwardingPeer(Kel::Ptr<Bridging::Config const> const& bridging,
                               Kel::Ptr<Bridging::Topology::Config const> const& config,
                               Kel::Ptr<Bridging::Topology::Status> status, U32& lastNonce)
    : bridging_(this, bridging),
      config_(this, config),
      status_(std::move(status)),
      statusWatch_(this, status_),
      lastNonce_(lastNonce) {
  handleTopoConfig();
  handleVlanConfig();
}

void ForwardingPeer::handleVlanConfig(VlanId vid) {
  vlans_.reconcile(vid, bridging_.notifier()->vlanConfig(vid));
}

void ForwardingPeer::handleVlanConfig() { vlans_.reconcile(bridging_.notifier()->vlanConfig()); }

void ForwardingPeer::handleTopoConfig(Kel::Name const& name) {
  auto const topology = topologyIs(name);
  topology->recheck();
  topology->markChanged();
}

void ForwardingPeer::handleTopoConfig() {
  handleTopoStatus();
  for (auto const& [name, status] : status_->topoStatus()) handleTopoConfig(name);
  for (auto const& [name, config] : config_.notifier()->topoConfig()) handleTopoConfig(name);
}

void ForwardingPeer::handleTopoStatus(Kel::Name const& name) {
  if (auto const* const topology = topologies_.find(name)) (*topology)->recheck();
}

void ForwardingPeer::handleTopoStatus() {
  for (auto const& [name, topology] : topologies_) topology->recheck();
}

void ForwardingPeer::handleVidToTopoMap(VlanId vid) {
  if (auto const vlan = vlans_.reactors().valueOf(vid)) vlan->followMapping();
}

void ForwardingPeer::handleVidToTopoMap() {
  for (auto const& [vid, vlan] : vlans_.reactors()) vlan->followMapping();
}

Kel::Ptr<ForwardingPeer::Topology> ForwardingPeer::topologyIs(Kel::Name const& name) {
  if (!topologies_.contains(name)) topologies_.insert(name, Kel::make<Topology>(*this, name));
  return topologies_.valueOf(name);
}

void ForwardingPeer::KelVlan::onIntf(Quarn::IntfId intf) {
  memberIs(owner().portOf(intf.stringValue()), notifier()->intf().contains(intf));
}

void ForwardingPeer::KelVlan::onIntf() {
  topologyIs(nullptr);
  members.clear();
  // The members are the keys.
  for (auto const& [intf, flag] : notifier()->intf()) {
    memberIs(owner().portOf(intf.stringValue()), true);
  }
  followMapping();
}

void ForwardingPeer::KelVlan::memberIs(Port port, bool member) {
  if (members.contains(port) == member) return;
  members.flip(port);
  if (topology) topology->vlansOnPortInc(port, member ? 1 : -1);
}

void ForwardingPeer::KelVlan::followMapping() {
  auto const config = owner().config_.notifier()->vidToTopoMap(notifier()->vlanId());
  topologyIs(config ? owner().topologyIs(config->name()) : nullptr);
}

void ForwardingPeer::KelVlan::topologyIs(Kel::Ptr<Topology> newTopology) {
  auto const count = [this](int step) {
    if (!topology) return;
    topology->vlanInc(step);
    members.forEach([&](Port port) { topology->vlansOnPortInc(port, step); });
  };
  if (newTopology == topology) return;
  count(-1);
  topology = std::move(newTopology);
  count(1);
}

}  // namespace Host
