#pragma once

#include <functional>

#include "platform/bridging/Topology.h"
#include "platform/kel/Mirror.h"

namespace RandomTest {

// Sees each port entry of the topology configuration as it is made and each state as it is
// written, inside the write: a line may pass through states that its end no longer shows. Made
// before anything else watches the configuration, it hears every write before others react to it.
class WriteWatch : public Kel::Component {
  KEL_OWNS_PARTS

 public:
  using Topology = Bridging::Topology::TopoConfig;
  using Port = Bridging::Topology::TopoPortConfig;
  using Seen = std::function<void(Topology const&, Port const&)>;

  WriteWatch(Kel::Ptr<Bridging::Topology::Config const> config, Seen seen);

 private:
  struct PortKey {
    Kel::Name topology;
    Quarn::IntfId intf;

    U32 hash() const { return topology.hash() * 31 + intf.hash(); }
    bool operator==(PortKey const&) const = default;
    auto operator<=>(PortKey const&) const = default;
  };

  struct KelConfig : Kel::Reactor<WriteWatch, Bridging::Topology::Config const> {
    void onTopoConfig(Kel::Name name) override { owner().handleTopology(name); }
    void onTopoConfig() override { owner().handleTopologies(); }
  };

  struct KelTopology : Kel::Reactor<WriteWatch, Topology const> {
    void onTopoPortConfig(Quarn::IntfId intf) override { owner().handlePort(*notifier(), intf); }
    void onTopoPortConfig() override { owner().handlePorts(*notifier()); }
    void onRebound() override { onTopoPortConfig(); }
    void onDropped() override { owner().dropPorts(notifier()->name()); }
  };

  struct KelPort : Kel::Reactor<WriteWatch, Port const> {
    void onState() override { owner().handleState(*this); }
    void onRebound() override {}  // A new entry is seen where it is followed.

    Kel::Ptr<Topology const> topology;
  };

  void handleTopology(Kel::Name const& name);
  void handleTopologies();
  void handlePort(Topology const& topology, Quarn::IntfId const& intf);
  void handlePorts(Topology const& topology);
  void dropPorts(Kel::Name const& topology);
  void handleState(KelPort const& port);

  Kel::Input<KelConfig> config_;
  Kel::Mirror<Kel::Name, KelTopology> topologies_{this};
  Kel::Mirror<PortKey, KelPort> ports_{this};
  Seen seen_;
};

}  // namespace RandomTest
