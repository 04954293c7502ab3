#pragma once

#include <initializer_list>

#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

class StpConfigSm;
class TopologyConfigSm;

// Sets the ports of one primary/backup pair in the backup topologies, without delay, when the pair
// is configured and when its preferred VLANs change. Ports that come and go later are the business
// of each topology's own machine. Does nothing outside backup mode.
class BackupIntfConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(BackupIntfConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, backupIntfConfig, backupIntfStatus);

  BackupIntfConfigSm(Kel::Activity activity, Kel::String8 name,
                     Kel::Ptr<BackupIntfConfig> const& backupIntfConfig,
                     Kel::Ptr<BackupIntfStatus> backupIntfStatus, StpConfigSm* stpConfigSm);

  void handleInitialized();
  void handleBackupPreferredVlans();
  void handleBackupPreferredVlans(Bridging::VlanId vid);

  // For a pair that is dissolved: both interfaces are decided again in every backup topology, by
  // the pairs that they still have; a side of no other pair forwards. Merely destroying the machine
  // leaves the ports as they are.
  void doCleanUp();

  struct KelBackupIntfConfig : Kel::Reactor<BackupIntfConfigSm, BackupIntfConfig> {
    void onBackupPreferredVlans(Bridging::VlanId vid) override {
      owner().handleBackupPreferredVlans(vid);
    }
    void onBackupPreferredVlans() override { owner().handleBackupPreferredVlans(); }
    void onFirstBound() override {}
    void onRebound() override { onBackupPreferredVlans(); }
  };

  KEL_READONLY(Kel::String8, name);  // Of the primary interface.
  KEL_INPUT(KelBackupIntfConfig, backupIntfConfig);
  KEL_READONLY(Kel::Ptr<BackupIntfStatus>, backupIntfStatus);

 private:
  bool inBackupMode() const;
  Quarn::IntfId primary() const { return Quarn::IntfId(backupIntfConfig()->name()); }
  Quarn::IntfId backup() const { return Quarn::IntfId(backupIntfConfig()->backupIntfName()); }

  // Decides the ports that the pair joins with the sides in every backup topology, at once or when
  // the change of pairs that holds it ends.
  void doDecide(std::initializer_list<Kel::String8> sides);

  StpConfigSm* stpConfigSm_;
};

}  // namespace Stp::VellocAgent
