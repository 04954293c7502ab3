#pragma once

#include "input-merge/CopyingReactor.h"
#include "platform/kel/StateMachine.h"

namespace Stp::VellocAgent {

// Keeps the settings and the preferred VLANs of a merged primary/backup pair equal to the command
// line's. The caller ensures that both entries name the same backup interface.
class InputBackupIntfConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(InputBackupIntfConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, source, dest);

  InputBackupIntfConfigSm(Kel::Activity activity, Kel::String8 name,
                          Kel::Ptr<BackupIntfConfig const> source, Kel::Ptr<BackupIntfConfig> dest);

  void handleInitialized();
  void handleBackupPreferredVlans(Bridging::VlanId vid);
  void handleBackupPreferredVlans();

  struct KelSource : CopyingReactor<InputBackupIntfConfigSm, BackupIntfConfig> {
    void onBackupPreferredVlans(Bridging::VlanId vid) override {
      owner().handleBackupPreferredVlans(vid);
    }
    void onBackupPreferredVlans() override { owner().handleBackupPreferredVlans(); }
    void onRebound() override {
      onBackupPreferredVlans();
      copySettings();
    }
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelSource, source);
  KEL_READONLY(Kel::Ptr<BackupIntfConfig>, dest);

 private:
  bool canCopy() const { return initialized() && source() && dest(); }
};

}  // namespace Stp::VellocAgent
