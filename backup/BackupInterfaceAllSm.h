#pragma once

#include "platform/interface/IntfConfig.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"

namespace Stp::VellocAgent {

// Takes the pairs of an interface that no longer exists out of the merged configuration, in every
// mode. It only deletes: the input merge brings a pair back when its interfaces return. At start-up
// it looks for missing primaries only. Build it after the machines that react to its deletions.
class BackupInterfaceAllSm : public Kel::StateMachine {
 public:
  KEL_TYPE(BackupInterfaceAllSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, allIntfConfigDir, stpConfig);

  BackupInterfaceAllSm(Kel::Activity activity,
                       Kel::Ptr<Interface::AllIntfConfigDir const> const& allIntfConfigDir,
                       Kel::Ptr<Config> const& stpConfig);

  void handleInitialized();
  void handleIntfConfig();
  void handleIntfConfig(Quarn::IntfId intfId);

  struct KelAllIntfConfigDir
      : Kel::Reactor<BackupInterfaceAllSm, Interface::AllIntfConfigDir const> {
    void onIntfConfig(Quarn::IntfId intfId) override { owner().handleIntfConfig(intfId); }
    void onIntfConfig() override { owner().handleIntfConfig(); }
    void onRebound() override { onIntfConfig(); }
  };

  KEL_INPUT(KelAllIntfConfigDir, allIntfConfigDir);
  KEL_READONLY(Kel::Ptr<Config>, stpConfig);

 private:
  void deletePair(Kel::String8 const& primary, Kel::String8 const& backup);
};

}  // namespace Stp::VellocAgent
