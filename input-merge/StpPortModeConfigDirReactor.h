#pragma once

#include "platform/stp/PortModeConfig.h"

namespace Stp::VellocAgent {

class BrTopologyConfigSm;
class BrTopologyStatusConfigSm;
class BrTopologyStatusSm;
class PortModeInputSm;
class StpStatusSm;

// Merges every port-mode input of a directory into one map, which it creates with the first input
// and hands to the four machines that act on port modes. An input that leaves the directory, or
// gives its name to another object, takes back the modes that it merged.
class StpPortModeConfigDirReactor : public Kel::Dir::NotifieeConst {
  KEL_OWNS_PARTS

 public:
  KEL_TYPE(StpPortModeConfigDirReactor, Kel::Component);
  KEL_BUILT_FROM(notifier, stpStatusSm, brTopoStatusSm, brTopoStatusConfigSm, brTopoConfigSm);

  StpPortModeConfigDirReactor(Kel::Ptr<Kel::Dir const> const& inputDir,
                              Kel::Ptr<StpStatusSm> stpStatusSm,
                              Kel::Ptr<BrTopologyStatusSm> brTopoStatusSm,
                              Kel::Ptr<BrTopologyStatusConfigSm> brTopoStatusConfigSm,
                              Kel::Ptr<BrTopologyConfigSm> brTopoConfigSm);

  void onEntityPtr(Kel::Name name) override { handleInput(name); }
  void kelDoZombieReactors(bool marked) override;

  void handleInput();
  void handleInput(Kel::String8 name);

  Kel::Dir const* inputDir() const { return notifier(); }
  void inputDirIs(Kel::Ptr<Kel::Dir const> dir) { notifierIs(std::move(dir)); }
  KEL_DERIVED(inputDir);
  KEL_READONLY(Kel::Ptr<StpStatusSm>, stpStatusSm);
  KEL_READONLY(Kel::Ptr<BrTopologyStatusSm>, brTopoStatusSm);
  KEL_READONLY(Kel::Ptr<BrTopologyStatusConfigSm>, brTopoStatusConfigSm);
  KEL_READONLY(Kel::Ptr<BrTopologyConfigSm>, brTopoConfigSm);
  KEL_PLAIN(Kel::Ptr<PortModeConfig>, mergedPortMode);
  KEL_CHILDREN(Kel::String8, PortModeInputSm, portModeInputSm);

 private:
  void doCreateMergedPortMode();
  void doWithdraw(PortModeConfig const& replaced);
  PortModeConfig::PortMode modeInInputs(Kel::String8 const& intfName,
                                        PortModeConfig::PortMode preferred) const;
};

}  // namespace Stp::VellocAgent
