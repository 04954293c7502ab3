#pragma once

// The host's decision between a full and a hitless start of an agent.

#include "platform/kel/Entity.h"
#include "platform/kel/StateMachine.h"

namespace Agent {

enum class StartupMode : U32 { undecided = 0, full = 1, hitless = 2 };
KEL_ENUM_NAMES(StartupMode, undecided, full, hitless);

// The operator's overrides. There are none on this platform.
class StartupConfig : public Kel::PtrInterface {};

inline Kel::Ptr<StartupConfig const> nullStartupConfigFactory() { return nullptr; }

// What the agent asks for.
class StartupModeConfig : public Kel::Entity {
 public:
  KEL_TYPE(StartupModeConfig, Kel::Entity);
  KEL_BUILT_FROM(forceCurrStartupHitfull, hitlessReload);

  StartupModeConfig(bool forceCurrStartupHitfull, bool hitlessReload)
      : Entity("startupModeConfig"),
        forceCurrStartupHitfull_(forceCurrStartupHitfull),
        hitlessReload_(hitlessReload) {}

  KEL_READONLY(bool, forceCurrStartupHitfull);
  KEL_READONLY(bool, hitlessReload);
};

// The decision, for the agent.
class StartupModeStatus : public Kel::PtrInterface {
 public:
  KEL_TYPE(StartupModeStatus, Kel::PtrInterface);

  KEL_PLAIN(StartupMode, startupMode);
};

// The decision, as the database shows it.
class StartupStatus : public Kel::Entity {
 public:
  KEL_TYPE(StartupStatus, Kel::Entity);
  using Entity::Entity;

  KEL_ATTRIBUTE(StartupMode, startupMode, onStartupMode);
};

// Decides in its constructor. The start-up status may be none.
class StartupModeSm : public Kel::StateMachine {
 public:
  KEL_TYPE(StartupModeSm, Kel::StateMachine);
  KEL_BUILT_FROM(startupModeConfig, startupModeStatus, startupConfig, startupStatus);

  StartupModeSm(Kel::Ptr<StartupModeConfig const> startupModeConfig,
                Kel::Ptr<StartupModeStatus> startupModeStatus,
                Kel::Ptr<StartupConfig const> startupConfig, Kel::Ptr<StartupStatus> startupStatus);

  KEL_READONLY(Kel::Ptr<StartupModeConfig const>, startupModeConfig);
  KEL_READONLY(Kel::Ptr<StartupModeStatus>, startupModeStatus);
  KEL_READONLY(Kel::Ptr<StartupConfig const>, startupConfig);
  KEL_READONLY(Kel::Ptr<StartupStatus>, startupStatus);
};

}  // namespace Agent
