#pragma once

#include "platform/kel/StateMachine.h"
#include "platform/stp/PortModeConfig.h"

namespace Stp::VellocAgent {

class StpPortModeConfigDirReactor;

// Writes one input's port modes into its parent's merged map, which must exist. Between inputs the
// last write wins, also one that takes the mode away.
class PortModeInputSm : public Kel::StateMachine {
 public:
  KEL_TYPE(PortModeInputSm, Kel::StateMachine);
  KEL_BUILT_FROM(name, portModeInput);

  PortModeInputSm(Kel::String8 name, Kel::Ptr<PortModeConfig const> portModeInput,
                  StpPortModeConfigDirReactor* parent);

  void handleInitialized();
  void handlePortModeInput();
  void handlePortModeInput(Kel::String8 intfName);

  struct KelPortModeInput : Kel::Reactor<PortModeInputSm, PortModeConfig const> {
    void onPortMode(Kel::String8 intfName) override { owner().handlePortModeInput(intfName); }
    void onPortModekelImmediate() override { owner().handlePortModeInput(); }
    void onRebound() override { onPortModekelImmediate(); }
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelPortModeInput, portModeInput);
  KEL_READONLY(StpPortModeConfigDirReactor*, parent);
};

// Gives the interface its mode in the merged map, which holds no entry for `noMode`.
void mergePortMode(PortModeConfig& merged, Kel::String8 const& intfName,
                   PortModeConfig::PortMode mode);

}  // namespace Stp::VellocAgent
