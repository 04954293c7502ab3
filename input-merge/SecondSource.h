#pragma once

// Instances come from the command line. The external input's instance of the same name is only a
// second source of ports for the instance's machine, its `sourceSecondary`.

#include "agent/common/Trace.h"

namespace Stp::VellocAgent {

struct SecondSourceTraces {
  char const* handler;
  char const* attached;
  char const* unmatched;
  char const* detached;
};

// Makes `entry` the second source of `machine`. Either may be absent.
template <class Machine, class Entry>
void attachSecondSource(Kel::Name const& name, Kel::Ptr<Machine> const& machine,
                        Kel::Ptr<Entry const> const& entry, SecondSourceTraces const& traces) {
  if (!machine) {
    if (entry) TRACE(7, traces.handler, name, traces.unmatched);
    return;
  }
  TRACE(7, traces.handler, name, entry ? traces.attached : traces.detached);
  machine->sourceSecondaryIs(entry);
}

// Detaches every second source that is no longer among the external input's `entries`.
template <class Machines, class Entries>
void detachStaleSecondSources(Machines const& machines, Entries const& entries) {
  for (auto const& [name, machine] : machines) {
    if (machine->sourceSecondary() != entries.valueOf(name)) machine->sourceSecondaryIs(nullptr);
  }
}

}  // namespace Stp::VellocAgent
