/*
 * Keeps one merged port-mode map in step with the PortModeConfig entries of a directory. The
 * constructor's first sweep and each later notification lead to handleInput for one name, which
 * compares the directory's entry with the machine held under that name, swaps the machine if they
 * differ, and then withdraws what the old input had set. A withdrawal asks the remaining inputs
 * for a mode to put in its place.
 */
#include "input-merge/StpPortModeConfigDirReactor.h"

#include "agent/common/Trace.h"
#include "backup/BrTopologyConfigSm.h"
#include "input-merge/PortModeInputSm.h"
#include "platform/kel/Introspection.h"
#include "port-state/StpStatusSm.h"
#include "topology-status/BrTopologyStatusConfigSm.h"
#include "topology-status/BrTopologyStatusSm.h"

namespace Stp::VellocAgent {

using PortMode = PortModeConfig::PortMode;

KEL_DEFINE_TYPE(StpPortModeConfigDirReactor, KEL_OPERATIONS(handleInput),
                KEL_OPERATION(handleInput, Kel::String8));

StpPortModeConfigDirReactor::StpPortModeConfigDirReactor(
    Kel::Ptr<Kel::Dir const> const& inputDir, Kel::Ptr<StpStatusSm> stpStatusSm,
    Kel::Ptr<BrTopologyStatusSm> brTopoStatusSm,
    Kel::Ptr<BrTopologyStatusConfigSm> brTopoStatusConfigSm,
    Kel::Ptr<BrTopologyConfigSm> brTopoConfigSm)
    : stpStatusSm_(std::move(stpStatusSm)),
      brTopoStatusSm_(std::move(brTopoStatusSm)),
      brTopoStatusConfigSm_(std::move(brTopoStatusConfigSm)),
      brTopoConfigSm_(std::move(brTopoConfigSm)) {
  if (!HAS_INPUTS(inputDir)) return;
  bindQuietly(inputDir);
  // Entries that are already in the directory are merged here, by the same path as later arrivals.
  handleInput();
}

// The inputs' machines fall silent with the watcher.
void StpPortModeConfigDirReactor::kelDoZombieReactors(bool marked) {
  // A call that repeats the present state changes nothing.
  if (marked == isMarkedForDeletion()) return;
  hasNotificationActiveIs(!marked);
  NotifieeOf::kelDoZombieReactors(marked);
}

void StpPortModeConfigDirReactor::handleInput() {
  TRACE_ENTRY();
  if (!inputDir()) return;
  for (auto const& entry : inputDir()->entityPtr()) handleInput(entry.key);
}

void StpPortModeConfigDirReactor::handleInput(Kel::String8 name) {
  TRACE(8, "StpPortModeConfigDirReactor::handleInput ", name);
  if (!inputDir()) return;
  // An entry of another type counts as no input, just like a missing one.
  auto const input = Kel::dynamicCast<PortModeConfig const>(inputDir()->entityPtr(name));
  auto const old = portModeInputSm(name);
  // With a machine, there is nothing to do if it already holds this very object; without one,
  // nothing if there is no input.
  if (old ? old->portModeInput() == input : !input) return;

  // The old machine has to leave the collection before the withdrawal: modeInInputs searches that
  // collection and would otherwise find the mode in the very input that is going.
  portModeInputSmDel(name);
  if (input) {
    if (!mergedPortMode()) doCreateMergedPortMode();
    portModeInputSmIs(name, input);
  }

  // Only now, so that a port with the same mode in both objects never loses it.
  if (old) doWithdraw(*old->portModeInput());
}

// Runs while there is no merged map yet, before the first input's machine is made, so the four
// receivers hold the shared object before any mode is merged into it.
void StpPortModeConfigDirReactor::doCreateMergedPortMode() {
  mergedPortModeIs(Kel::make<PortModeConfig>("mergedPortMode"));
  stpStatusSm()->portModeConfigIs(mergedPortMode());
  brTopoStatusSm()->portModeConfigIs(mergedPortMode());
  brTopoStatusConfigSm()->portModeConfigIs(mergedPortMode());
  brTopoConfigSm()->portModeConfigIs(mergedPortMode());
}

// Takes back the merged modes that only the replaced input held.
void StpPortModeConfigDirReactor::doWithdraw(PortModeConfig const& replaced) {
  for (auto const& [intfName, mode] : replaced.portMode()) {
    // If the merged map now shows a different mode, that mode came from elsewhere and must stand.
    if (mode == PortModeConfig::noMode || mergedPortMode()->portMode(intfName) != mode) continue;
    mergePortMode(*mergedPortMode(), intfName, modeInInputs(intfName, mode));
  }
}

// The `preferred` mode if any input gives it to the interface, or else another that one does.
PortMode StpPortModeConfigDirReactor::modeInInputs(Kel::String8 const& intfName,
                                                   PortMode preferred) const {
  PortMode found = PortModeConfig::noMode;
  for (auto const& [name, machine] : portModeInputSm()) {
    PortMode const mode = machine->portModeInput()->portMode(intfName);
    if (mode == preferred) return mode;
    // Without a match the last input visited that sets a mode decides: with A preferred and inputs
    // that give B, noMode and C in that order, the result is C.
    if (mode != PortModeConfig::noMode) found = mode;
  }
  return found;
}

}  // namespace Stp::VellocAgent
