/*
 * Watches a directory of inputs and routes each entity by name: "cli" and "cliReq" go to the merge
 * as primary inputs, and another entity is a candidate for the single external input if its type
 * fits. The inSecondary() of stpConfigSm is the record of what is bound, so both machines are set
 * together.
 */
#include "input-merge/StpInputConfigDirReactor.h"

#include "agent/common/Trace.h"
#include "input-merge/StpInputConfigSm.h"
#include "platform/kel/Introspection.h"
#include "topology-config/StpConfigSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(StpInputConfigDirReactor, KEL_OPERATIONS(handleInput),
                KEL_OPERATION(handleInput, Kel::String8));

StpInputConfigDirReactor::StpInputConfigDirReactor(Kel::Ptr<Kel::Dir const> const& inputDir,
                                                   Kel::Ptr<StpConfigSm> stpConfigSm,
                                                   Kel::Ptr<StpInputConfigSm> stpInputConfigSm)
    : stpConfigSm_(std::move(stpConfigSm)), stpInputConfigSm_(std::move(stpInputConfigSm)) {
  if (!HAS_INPUTS(inputDir)) return;
  bindQuietly(inputDir);
  handleInput();
}

void StpInputConfigDirReactor::onEntityPtr(Kel::Name name) {
  handleInput(name);

  // An input that was ignored gets its turn when the bound one leaves; without one, both machines
  // let the bound one go.
  auto bound = Kel::Ptr<Input::ExternalConfig const>(stpConfigSm()->inSecondary());
  // The directory check is by address, so an entity recreated under the same name counts as a
  // different one. The call above has then already bound it, and nothing is left to do here.
  if (!bound || bound->name() != name || isInDirectory(*bound)) return;
  // With "a" bound and "b" ignored, the removal of "a" leads here, and the walk binds "b", as "a"
  // no longer blocks it. If the binding is still the old one afterwards, no candidate was found.
  handleInput();
  if (stpConfigSm()->inSecondary() != bound) return;
  TRACE(2, "External input ", name, " has gone");
  stpConfigSm()->inSecondaryIs(nullptr);
  stpInputConfigSm()->inSecondaryIs(nullptr);
}

void StpInputConfigDirReactor::handleInput() {
  TRACE_ENTRY();
  if (!inputDir()) return;
  for (auto const& entry : inputDir()->entityPtr()) handleInput(entry.key);
}

void StpInputConfigDirReactor::handleInput(Kel::String name) {
  TRACE_ENTRY(" for ", name);
  if (!inputDir()) return;
  if (name == "cli") {
    // A null, as after a removal, leaves the merge as it is.
    return stpInputConfigSm()->doMergeNewPrimary(
        Kel::dynamicCast<Input::Config const>(inputDir()->entityPtr(name)));
  }
  if (name == "cliReq") {
    return stpInputConfigSm()->doMergeNewPrimaryReq(
        Kel::dynamicCast<Input::ConfigReq const>(inputDir()->entityPtr(name)));
  }
  auto const input = Kel::dynamicCast<Input::ExternalConfig const>(inputDir()->entityPtr(name));
  // Null also covers a removed input; unbinding is left to onEntityPtr.
  if (!input) return;

  auto const bound = stpConfigSm()->inSecondary();
  if (bound && bound != input && isInDirectory(*bound)) {
    TRACE(2, "Ignoring external input ", name, ": ", bound->name(), " is in use");
    return;
  }
  stpConfigSm()->inSecondaryIs(input);
  stpInputConfigSm()->inSecondaryIs(input);
}

}  // namespace Stp::VellocAgent
