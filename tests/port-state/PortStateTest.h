#pragma once

#include <gmock/gmock.h>

#include <vector>

#include "port-state/StpStatusSm.h"

namespace Stp::VellocAgent {

using EntryState = Bridging::Topology::PortState;

inline constexpr EntryState blocking = EntryState::blocking;
inline constexpr EntryState learning = EntryState::learning;
inline constexpr EntryState forwarding = EntryState::forwarding;

// Every state that a port entry takes, also within one call.
struct StateHistory : Bridging::Topology::TopoPortConfig::NotifieeConst {
  explicit StateHistory(Kel::Ptr<Watched> const& entry) { notifierIs(entry); }
  void onState() override { states.push_back(notifier()->state()); }
  std::vector<EntryState> take() { return std::exchange(states, {}); }

  std::vector<EntryState> states;
};

// The status machine by itself, not yet started. The test plays all its neighbours.
struct PortStateTest : testing::Test {
  void start() { machine->initializedIs(true); }

  // The port's entry, which is created in its topology's default state if it is missing.
  Kel::Ptr<Bridging::Topology::TopoPortConfig> entry(Kel::Name const& topology,
                                                     Kel::Name const& intf) const {
    auto parent = config->topoConfig(topology);
    if (!parent) parent = config->topoConfigIs(topology, 1, blocking);
    Quarn::IntfId const intfId(intf);
    auto const port = parent->topoPortConfig(intfId);
    return port ? port : parent->topoPortConfigIs(intfId, 1, parent->defaultState());
  }

  EntryState state(Kel::Name const& topology, Kel::Name const& intf) const {
    return entry(topology, intf)->state();
  }

  // The engine's status of a topology, as an instance of its own; created if it is missing.
  Kel::Ptr<MstiStatus> status(Kel::Name const& topology) const {
    return engine->stpiStatusIs(topology)->mstiStatusIs(topology);
  }

  Kel::Ptr<MstiPortStatus> report(Kel::Name const& topology, Kel::Name const& intf,
                                  PortState state) const {
    auto port = status(topology)->mstiPortStatus(intf);
    if (!port) port = Kel::make<MstiPortStatus>(intf);
    port->stateIs(state);
    status(topology)->mstiPortStatusPut(port);
    return port;
  }

  // A status that no instance holds yet.
  static Kel::Ptr<MstiStatus> newStatus(Kel::Name const& topology, Kel::Name const& intf,
                                        PortState state) {
    auto status = Kel::make<MstiStatus>(topology);
    status->mstiPortStatusIs(intf)->stateIs(state);
    return status;
  }

  Kel::ExceptionSink exceptions{[](std::exception const& error) { ADD_FAILURE() << error.what(); }};
  Kel::Ptr<Status> engine = Kel::make<Status>("status");
  Kel::Ptr<Bridging::Topology::Config> config = Kel::make<Bridging::Topology::Config>("config");
  Kel::Ptr<Bridging::Config> bridging = Kel::make<Bridging::Config>("config");
  Kel::Ptr<PrivateVlanData> privateVlans = Kel::make<PrivateVlanData>();
  Kel::Ptr<PortModeConfig> modes = Kel::make<PortModeConfig>("mergedPortMode");
  Kel::Ptr<StpStatusSm> machine =
      StpStatusSm::StpStatusSmIs(Kel::noActivity, engine, config, bridging, privateVlans);
};

}  // namespace Stp::VellocAgent
