#include "bench/Ratio.h"
#include "port-state/StpStatusSm.h"

namespace Stp::VellocAgent {
namespace {

using EntryState = Bridging::Topology::PortState;

constexpr int topologies = 4094;
constexpr int ports = 48;

// Every port of every topology, on the engine's side and on the forwarding plane's.
void fill(Status& engine, Bridging::Topology::Config& config) {
  for (int vlan = 1; vlan <= topologies; ++vlan) {
    Kel::Name const name = Kel::concat("Vl", vlan);
    auto const status = engine.stpiStatusIs(name)->mstiStatusIs(name);
    auto const topology = config.topoConfigIs(name, 1, EntryState::blocking);
    for (int port = 1; port <= ports; ++port) {
      Quarn::IntfId const intfId(Kel::concat("eth", port));
      status->mstiPortStatusIs(intfId.stringValue())->stateIs(PortState::forwarding);
      topology->topoPortConfigIs(intfId, 1, EntryState::blocking);
    }
  }
}

// The path that a network's convergence waits for. Port modes exist, so that they are consulted.
Bench::Measurement const stateChange("port state", [](Bench::Run& run) {
  auto const engine = Status::StatusIs("status");
  auto const config = Bridging::Topology::Config::ConfigIs("config");
  auto const modes = PortModeConfig::PortModeConfigIs("mergedPortMode");
  fill(*engine, *config);
  modes->portModeIs("eth48", PortModeConfig::alwaysForwarding);
  auto const machine = StpStatusSm::StpStatusSmIs(Kel::noActivity, engine, config,
                                                  Bridging::Config::ConfigIs("config"),
                                                  Kel::make<PrivateVlanData>());
  machine->portModeConfigIs(modes);
  machine->initializedIs(true);

  auto const status = engine->stpiStatus("Vl2000")->mstiStatus("Vl2000")->mstiPortStatus("eth24");
  auto const entry = config->topoConfig("Vl2000")->topoPortConfig(Quarn::IntfId("eth24"));
  bool followed = true;
  run.repeat(
      [&] {
        status->stateIs(PortState::discarding);
        followed &= entry->state() == EntryState::blocking;
        status->stateIs(PortState::forwarding);
        followed &= entry->state() == EntryState::forwarding;
      },
      2);
  run.check(followed, "the port entry missed a change");
});

constexpr char const* description = "from the engine's state to the port entry";

Bench::Rows const rows("port-state",
                       {
                           Bench::timeRatio(description, stateChange, Bench::lookUp(), 4),
                           Bench::noAllocation(description, stateChange),
                       });

}  // namespace
}  // namespace Stp::VellocAgent
