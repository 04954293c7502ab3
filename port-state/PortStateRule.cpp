/*
 * Settles the state of a port's topology entry. doSyncPortState tries its rules in order and
 * writes the result, while engineDecision answers for the first two rules without writing. Both
 * rely on isHeldForwarding and entryState, which keeps their answers in step. Where no rule yields
 * a state, the entry is left as it was.
 */
#include "port-state/PortStateRule.h"

#include <optional>

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::Topology::TopoConfig;
using Bridging::Topology::TopoPortConfig;
using EntryState = Bridging::Topology::PortState;

// The engine's discarding is the entry's blocking. A value outside the three, such as 3, matches
// no case and gives none.
std::optional<EntryState> entryState(PortState state) {
  switch (state) {
    case PortState::discarding:
      return EntryState::blocking;
    case PortState::learning:
      return EntryState::learning;
    case PortState::forwarding:
      return EntryState::forwarding;
  }
  return std::nullopt;
}

std::optional<EntryState> unreportedState(TopoPortConfig const& port) {
  // An entry without a topology as its parent has no default state to take, so nothing is written
  // for it.
  auto const* const topology = dynamic_cast<TopoConfig const*>(port.parent());
  if (!topology) {
    TRACE(2, "doSyncPortState: port ", port.intfId(), " is disappearing.");
    return std::nullopt;
  }
  if (isBackupInstanceName(topology->name())) return std::nullopt;
  return topology->defaultState();
}

void writeState(TopoPortConfig& port, EntryState state) {
  TRACE(2, "doSyncPortState: Updating state for port ", port.intfId(), " to ", state);
  port.stateIs(state);
}

}  // namespace

bool isHeldForwarding(Quarn::IntfId const& intfId, PortModeConfig const* modes) {
  // The CPU test needs no port modes; when those are null, only CPU ports are held.
  return Quarn::CpuIntfId::isCpuIntfId(intfId) ||
         (modes && modes->portMode(intfId.stringValue()) == PortModeConfig::alwaysForwarding);
}

std::optional<EntryState> engineDecision(TopoPortConfig const& port, MstiPortStatus const* status,
                                         PortModeConfig const* modes) {
  // Comes before the status is looked at, so a held port has a decision even when the engine does
  // not report it.
  if (isHeldForwarding(port.intfId(), modes)) return EntryState::forwarding;
  return status ? entryState(status->state()) : std::nullopt;
}

void doSyncPortState(TopoPortConfig& topoPortConfig, MstiPortStatus const* mstiPortStatus,
                     PortModeConfig const* portModeConfig) {
  TRACE_ENTRY(" topoPortConfig:", &topoPortConfig, " mstiPortStatus:", mstiPortStatus,
              " portModeConfig:", portModeConfig);
  // This rule also wins when a port machine hands its port back with a null status: a held port
  // never drops to the default state.
  if (isHeldForwarding(topoPortConfig.intfId(), portModeConfig)) {
    writeState(topoPortConfig, EntryState::forwarding);
  } else if (!mstiPortStatus) {
    if (auto const state = unreportedState(topoPortConfig)) writeState(topoPortConfig, *state);
  } else if (auto const state = entryState(mstiPortStatus->state())) {
    writeState(topoPortConfig, *state);
  } else {
    // An unknown state is not treated like a missing report: the entry keeps its last state
    // instead of getting the topology's default.
    TRACE(2, "doSyncPortState: port ", mstiPortStatus->name(), " has the unknown state ",
          static_cast<U32>(mstiPortStatus->state()));
  }
}

}  // namespace Stp::VellocAgent
