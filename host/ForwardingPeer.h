#pragma once

#include <bit>
#include <vector>

#include "host/Peer.h"
#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"

namespace Host {

// Stands in for the forwarding plane. It reports every configured topology, with the members of
// the VLANs mapped to it as its ports. A port is in the state of its entry or, without one, in the
// topology's default state. Reports that were there before are kept as far as they are right.
class ForwardingPeer : public Peer {
 public:
  // `lastNonce` outlives the peer, so that its successor's nonces are fresh too.
  ForwardingPeer(Kel::Ptr<Bridging::Config const> const& bridging,
                 Kel::Ptr<Bridging::Topology::Config const> const& config,
                 Kel::Ptr<Bridging::Topology::Status> status, U32& lastNonce);

 private:
  class Topology;

  struct KelBridging : Kel::Reactor<ForwardingPeer, Bridging::Config const> {
    void onVlanConfig(Bridging::VlanId vid) override { owner().handleVlanConfig(vid); }
    void onVlanConfig() override { owner().handleVlanConfig(); }
  };

  struct KelConfig : Kel::Reactor<ForwardingPeer, Bridging::Topology::Config const> {
    void onTopoConfig(Kel::Name name) override { owner().handleTopoConfig(name); }
    void onTopoConfig() override { owner().handleTopoConfig(); }
    void onVidToTopoMap(Bridging::VlanId vid) override { owner().handleVidToTopoMap(vid); }
    void onVidToTopoMap() override { owner().handleVidToTopoMap(); }
  };

  // Has the topologies look their entries up again when the reports change.
  struct KelStatus : Kel::Reactor<ForwardingPeer, Bridging::Topology::Status const> {
    void onTopoStatus(Kel::Name name) override { owner().handleTopoStatus(name); }
    void onTopoStatus() override { owner().handleTopoStatus(); }
  };

  // Ports as bits: the first 64 in place, as a VLAN seldom has more, the others in words that grow
  // with the port numbers.
  class PortBits {
   public:
    bool contains(Port port) const {
      if (port < wordBits) return (first_ & bitOf(port)) != 0;
      std::size_t const word = port / wordBits - 1;
      return word < more_.size() && (more_[word] & bitOf(port)) != 0;
    }
    void flip(Port port) {
      if (port < wordBits) {
        first_ ^= bitOf(port);
        return;
      }
      std::size_t const word = port / wordBits - 1;
      if (word >= more_.size()) more_.resize(word + 1);
      more_[word] ^= bitOf(port);
    }
    void clear() {
      first_ = 0;
      more_.clear();
    }
    template <class Visit>
    void forEach(Visit const& visit) const {
      for (std::size_t word = 0; word <= more_.size(); ++word) {
        for (U64 bits = word == 0 ? first_ : more_[word - 1]; bits != 0; bits &= bits - 1) {
          visit(static_cast<Port>(word * wordBits + std::countr_zero(bits)));
        }
      }
    }

   private:
    static constexpr Port wordBits = 64;

    static U64 bitOf(Port port) { return U64{1} << port % wordBits; }

    U64 first_ = 0;
    std::vector<U64> more_;
  };

  // Counts a VLAN's members into the topology that it is mapped to.
  struct KelVlan : Kel::Reactor<ForwardingPeer, Bridging::VlanConfig const> {
    void onIntf(Quarn::IntfId intf) override;
    void onIntf() override;
    void onRebound() override { onIntf(); }
    void onDropped() override { topologyIs(nullptr); }

    void memberIs(Port port, bool member);
    void followMapping();
    void topologyIs(Kel::Ptr<Topology> newTopology);

    Kel::Ptr<Topology> topology;
    PortBits members;
  };

  void handleVlanConfig(Bridging::VlanId vid);
  void handleVlanConfig();
  void handleTopoConfig(Kel::Name const& name);
  void handleTopoConfig();
  void handleTopoStatus(Kel::Name const& name);
  void handleTopoStatus();
  void handleVidToTopoMap(Bridging::VlanId vid);
  void handleVidToTopoMap();
  Kel::Ptr<Topology> topologyIs(Kel::Name const& name);

  Kel::Input<KelBridging> bridging_;
  Kel::Input<KelConfig> config_;
  Kel::Ptr<Bridging::Topology::Status> status_;
  Kel::Input<KelStatus> statusWatch_;
  U32& lastNonce_;
  Kel::Mirror<Bridging::VlanId, KelVlan> vlans_{this};
  Kel::HashMap<Kel::Name, Kel::Ptr<Topology>> topologies_;
};

}  // namespace Host
