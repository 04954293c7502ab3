#pragma once

#include <map>

#include "host/Peer.h"
#include "platform/stp/Config.h"
#include "platform/stp/Status.h"

namespace Host {

// Stands in for the protocol engine, without its protocol. It keeps a status for every enabled
// topology and for every enabled port of one. A port's status is created forwarding and never
// written again; an instance has a status for as long as one of its topologies does.
class EnginePeer : public Peer {
 public:
  EnginePeer(Kel::Ptr<Stp::Config const> const& config, Kel::Ptr<Stp::Status> status);

 private:
  class Topology;

  struct KelConfig : Kel::Reactor<EnginePeer, Stp::Config const> {
    void onStpiConfig(Kel::Name name) override { owner().handleStpiConfig(name); }
    void onStpiConfig() override { owner().handleStpiConfig(); }
  };

  struct KelInstance : Kel::Reactor<EnginePeer, Stp::StpiConfig const> {
    void onMstiConfig(Kel::Name name) override { owner().markTopology(notifier()->name(), name); }
    void onMstiConfig() override { owner().handleStpiConfig(notifier()->name()); }
  };

  void handleStpiConfig(Kel::Name const& instance);
  void handleStpiConfig();
  void markTopology(Kel::Name const& instance, Kel::Name const& name);

  Kel::Input<KelConfig> config_;
  Kel::Ptr<Stp::Status> status_;
  Kel::Mirror<Kel::Name, KelInstance> instances_{this};
  std::map<std::pair<Kel::Name, Kel::Name>, Kel::Ptr<Topology>> topologies_;
};

}  // namespace Host
