/*
 * Chooses between a hitless and a full start once, at construction, and writes the result to the
 * agent's status and, if there is one, to the database's.
 */
#include "platform/agent-host/StartupMode.h"

#include "platform/kel/Introspection.h"

namespace Agent {

KEL_DEFINE_TYPE(StartupModeConfig);
KEL_DEFINE_TYPE(StartupModeStatus);
KEL_DEFINE_TYPE(StartupStatus);
KEL_DEFINE_TYPE(StartupModeSm);

StartupModeSm::StartupModeSm(Kel::Ptr<StartupModeConfig const> startupModeConfig,
                             Kel::Ptr<StartupModeStatus> startupModeStatus,
                             Kel::Ptr<StartupConfig const> startupConfig,
                             Kel::Ptr<StartupStatus> startupStatus)
    : startupModeConfig_(std::move(startupModeConfig)),
      startupModeStatus_(std::move(startupModeStatus)),
      startupConfig_(std::move(startupConfig)),
      startupStatus_(std::move(startupStatus)) {
  // Both are dereferenced below, so null is refused here; startupStatus_ is tested before its use.
  if (!startupModeConfig_ || !startupModeStatus_) Kel::throwRangeException("null ValidPtr");
  // A forced full start outranks the request: with both flags true the mode is full.
  bool const isHitless =
      startupModeConfig_->hitlessReload() && !startupModeConfig_->forceCurrStartupHitfull();
  StartupMode const mode = isHitless ? StartupMode::hitless : StartupMode::full;
  startupModeStatus_->startupModeIs(mode);
  if (startupStatus_) startupStatus_->startupModeIs(mode);
}

}  // namespace Agent
