#pragma once

#include <algorithm>

#include "tests/support/SwitchTest.h"
#include "topology-config/StpConfigSm.h"

namespace Stp::VellocAgent {

// A switch that is ready, with the agent still stopped. The outcome is read as one line of text.
class TopologyConfigTest : public SwitchTest {
 protected:
  TopologyConfigTest() {
    bridging->bridgeMacAddrIs(Quarn::EthAddr::fromText("02:00:00:00:00:01"));
    plane->hardwareConfiguredIs(true);
  }

  void start(Version mode, std::initializer_list<int> vlans) {
    cli->forceProtocolVersionIs(mode);
    for (int const vid : vlans) vlan(vid);
    host.start();
    settle();
  }

  void settle() { host.advance(0.1); }

  // Adds the VLAN if need be.
  Kel::Ptr<Bridging::VlanConfig> vlan(int vid) {
    return bridging->vlanConfigIs(Bridging::VlanId(vid));
  }
  void deleteVlan(int vid) { bridging->vlanConfigDel(Bridging::VlanId(vid)); }
  void suspend(int vid) { vlan(vid)->adminStateIs(Bridging::VlanAdminState::suspended); }
  void disabledIs(int vid, bool disabled) { cli->disabledVlanIs(Bridging::VlanId(vid), disabled); }
  void primaryIs(int vid, int primary) {
    vlan(vid)->primaryVlanIs(Bridging::VlanIdOrNone(primary));
  }
  void mstMapIs(std::string_view records) {
    cli->mstConfigSpecIs(MstConfigSpec::fromText(Kel::concat("region,1,", records)));
  }

  void expectNoMappingToADeletedTopology() const {
    for (auto const& [vid, topo] : config->vidToTopoMap()) {
      EXPECT_EQ(topo, config->topoConfig(topo->name())) << vid;
    }
  }

  // "10:Vl10 20:NoStp"
  std::string mapping() const {
    expectNoMappingToADeletedTopology();
    return describe(config->vidToTopoMap(), [](auto const& entry) {
      return Kel::concat(entry.key, ':', entry.value->name());
    });
  }

  // "NoStp Vl10"
  std::string topologies() const {
    return describe(config->topoConfig(), [](auto const& entry) { return Kel::concat(entry.key); });
  }

  // "30 40"
  std::string waiting() const {
    return describe(machine().noStpVlanConfig(),
                    [](auto const& entry) { return Kel::concat(entry.key); });
  }

  // The texts of the entries, sorted, with blanks between.
  template <class Map, class TextOf>
  static std::string describe(Map const& map, TextOf textOf) {
    Lines words;
    for (auto const& entry : map) words.push_back(textOf(entry));
    std::sort(words.begin(), words.end());
    std::string text;
    for (std::string const& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
  }

  StpConfigSm& machine() const { return *creator().stpConfigSm(); }

  Kel::Ptr<Input::Config> const cli = entity<Input::Config>("stp/input/config/cli");
  Kel::Ptr<Bridging::Config> const bridging = entity<Bridging::Config>("bridging/config");
  Kel::Ptr<Bridging::Topology::Config> const config =
      entity<Bridging::Topology::Config>("bridging/topology/config");
  Kel::Ptr<Bridging::Topology::Status> const plane =
      entity<Bridging::Topology::Status>("bridging/topology/status");
};

}  // namespace Stp::VellocAgent
