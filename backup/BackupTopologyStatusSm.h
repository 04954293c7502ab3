#pragma once

#include <optional>

#include "platform/bridging/Topology.h"
#include "platform/interface/IntfStatus.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/StateMachine.h"
#include "platform/shared-table/BridgingStatus.h"
#include "platform/stp/Config.h"

namespace Stp::VellocAgent {

class BrTopologyStatusSm;

// Makes the neighbouring switches relearn the addresses of one backup topology's VLAN on a port of
// a pair that has started forwarding there. It reads the FDB table once, if there is one; from then
// on its parent must keep `fdbTable` current. The parent must outlive it or switch it off.
class BackupTopologyStatusSm : public Kel::StateMachine {
 public:
  KEL_TYPE(BackupTopologyStatusSm, Kel::StateMachine);
  KEL_BUILT_FROM(name, topologyStatus, stpConfig, ethIntfStatusDir, crumBridgingStatus);

  BackupTopologyStatusSm(Kel::String8 name,
                         Kel::Ptr<Bridging::Topology::TopoStatus const> const& topologyStatus,
                         Kel::Ptr<Config const> stpConfig,
                         Kel::Ptr<Interface::EthIntfStatusDir const> ethIntfStatusDir,
                         Kel::Ptr<Crum::Bridging::Status const> crumBridgingStatus,
                         BrTopologyStatusSm* parent);

  void handleInitialized();

  // Sends one frame from `src` in the machine's VLAN. False unless it went out.
  bool sendMacMove(Quarn::IntfId const& intfId, Quarn::EthAddr const& src,
                   Quarn::EthAddr const& dst);

  struct KelTopologyStatus
      : Kel::Reactor<BackupTopologyStatusSm, Bridging::Topology::TopoStatus const> {
    void onTopoPortStatus(Quarn::IntfId intf) override {
      owner().topoPortStatusWatcherIs(intf, notifier()->topoPortStatus(intf));
    }
    void onTopoPortStatuskelImmediate() override {
      owner().topoPortStatusWatcherSync(notifier()->topoPortStatus());
    }
    void onRebound() override { onTopoPortStatuskelImmediate(); }
  };

  // Runs one port's sweep: a frame for the VLAN interface's own address, then, in paced bursts, one
  // for every address that was not learnt on the pair itself. A sweep that is interrupted, by a
  // frame that fails or by a port that blocks for a moment, goes on where it was.
  class KelTopoPortStatusWatcher
      : public Kel::Reactor<BackupTopologyStatusSm, Bridging::Topology::TopoPortStatus const> {
    KEL_OWNS_PARTS

   public:
    Quarn::IntfId intfId() const { return notifier() ? notifier()->intfId() : Quarn::IntfId(); }

    // How far one activation of a sweep has come.
    enum class Progress { complete, paused, failed };

    void triggerMacMove();
    void processMacMove();

    void onState() override { triggerMacMove(); }
    void onRebound() override { triggerMacMove(); }

   private:
    using KelMacMoveTimer = Kel::Timer<&KelTopoPortStatusWatcher::processMacMove>;

    Kel::Ptr<BackupIntfConfig const> pairIfForwarding() const;
    bool moveRoutedAddr(BackupIntfConfig const& pair);
    Progress moveBurst(BackupIntfConfig const& pair);
    void continueAfter(U16 milliseconds);
    void endSweep();

    Kel::Input<KelMacMoveTimer> macMoveTimer_{this, Kel::activityManager()->clock()};
    std::optional<Quarn::EthAddr> macMoveBookMark_;  // Where a sweep that is under way goes on.
  };

  KEL_READONLY(Kel::String8, name);
  KEL_READONLY(Bridging::VlanId, vlanId);
  KEL_INPUT(KelTopologyStatus, topologyStatus);
  KEL_READONLY(Kel::Ptr<Config const>, stpConfig);
  KEL_READONLY(Kel::Ptr<Interface::EthIntfStatusDir const>, ethIntfStatusDir);
  KEL_READONLY(Kel::Ptr<Crum::Bridging::Status const>, crumBridgingStatus);
  KEL_PLAIN_MAP(Quarn::EthAddr, Quarn::IntfId, fdbTable);  // Where each address was learnt.
  KEL_MIRROR(Quarn::IntfId, KelTopoPortStatusWatcher, topoPortStatusWatcher);

 private:
  void mirrorFdbTable(Crum::Bridging::FdbTable const& table);

  BrTopologyStatusSm* parent_;
};

// The table's entry of that key. One that is corrupt is reported to the table and reads as empty.
Crum::Bridging::CrumFdbStatus readFdbEntry(Crum::Bridging::FdbTable const& table,
                                           Bridging::HostKey const& key);

}  // namespace Stp::VellocAgent
