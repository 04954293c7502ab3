/*
 * Checks the inputs that a machine got at construction and retires the machine if one is absent.
 */
#include "agent/common/Trace.h"

#include "platform/kel/KelType.h"

namespace Stp::VellocAgent {

bool hasInputs(Kel::Component& machine, std::initializer_list<NamedInput> inputs) {
  for (NamedInput const& input : inputs) {
    // The loop runs to its end, so each absent input is traced.
    if (input.isPresent) continue;
    TRACE(2, machine.fwkType().name(), " stays idle: missing input ", input.name);
    machine.kelDoZombieReactors(true);
  }
  return !machine.isMarkedForDeletion();
}

}  // namespace Stp::VellocAgent
