#pragma once

// The agent's trace facility. Its levels:
//   0  the start of the mounts
//   1  presence notes on the interfaces of backup pairs
//   2  steps and decisions of normal operation: waits, mismatches, mappings, port states, children
//   3  per-port status handling, MAC moves, backup topologies, cost updates
//   6  steps of the input merge, per-port decisions, "not initialized"
//   7  progress and per-item decisions
//   8  the entry of every operation
//   9  topology port entries

#include <initializer_list>

#include "platform/kel/StateMachine.h"
#include "platform/kel/Trace.h"

namespace Stp::VellocAgent {

// What TRACE uses in the state machines. The agent class has its own two.
inline constexpr char const* traceUnit = "VellocSm";

// Inlined: every trace point asks for it, and most of them trace nothing.
[[gnu::always_inline]] inline Kel::TraceHandle const& _defaultTraceHandle() {
  static Kel::TraceHandle const handle("Velloc", false);
  return handle;
}

struct NamedInput {
  std::string_view name;
  bool isPresent;
};

bool hasInputs(Kel::Component& machine, std::initializer_list<NamedInput> inputs);

}  // namespace Stp::VellocAgent

// For the constructor of a machine whose inputs come from mounts, which may yield nothing. If one
// of the named pointers is empty, traces that and leaves the machine idle for good: its reactors
// drop every notification and it cannot be started.
#define HAS_INPUTS(...) hasInputs(*this, {KEL_FOR_EACH(VELLOC_NAMED_INPUT, , __VA_ARGS__)})
#define VELLOC_NAMED_INPUT(unused, input) \
  NamedInput { #input, static_cast < bool>(input) }
