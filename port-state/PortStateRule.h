#pragma once

#include <optional>

#include "platform/bridging/Topology.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

// Writes a port entry's state. The first rule that applies decides:
//   - a CPU port forwards, and so does an interface whose port mode says so;
//   - a port that the engine reports is in the engine's state;
//   - any other is in its topology's default state, but for the ports of a backup topology, which
//     are left to their pairs.
// The engine's status and the port modes may each be none.
void doSyncPortState(Bridging::Topology::TopoPortConfig& topoPortConfig,
                     Stp::MstiPortStatus const* mstiPortStatus,
                     Stp::PortModeConfig const* portModeConfig);

// Whether the interface forwards in every topology whatever the engine says: a CPU port, or one in
// port mode 1. The port modes may be none.
bool isHeldForwarding(Quarn::IntfId const& intfId, Stp::PortModeConfig const* modes);

// The state that the first two rules give the entry; none while the engine has not reported the
// port, or reports a state that is none of its own.
std::optional<Bridging::Topology::PortState> engineDecision(
    Bridging::Topology::TopoPortConfig const& port, Stp::MstiPortStatus const* status,
    Stp::PortModeConfig const* modes);

}  // namespace Stp::VellocAgent
