#pragma once

#include "backup/BackupPortStates.h"
#include "platform/bridging/Topology.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Clock.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

class BrTopologyConfigSm;

// Gives the ports of one backup topology their states as they come and go. A port of no pair
// forwards; a port that leaves has its partner take over at once; a port whose arrival would make
// its pair change sides waits for the pair's pre-emption delay. Changes of the pairs themselves are
// `BackupIntfConfigSm`'s. The topology's name must carry a VLAN number.
class TopologyConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(TopologyConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, topologyConfig, stpConfig, stpStatus);

  TopologyConfigSm(Kel::Activity activity, Kel::String8 name,
                   Kel::Ptr<Bridging::Topology::TopoConfig> const& topologyConfig,
                   Kel::Ptr<Config> stpConfig, Kel::Ptr<Status> stpStatus,
                   BrTopologyConfigSm* brTopologyConfigSm);

  void handleInitialized();
  void handlePortConfig();
  void handlePortConfig(Quarn::IntfId intf);
  void handlePortConfigArrival(Quarn::IntfId intf);
  void handlePortConfigDeparture(Quarn::IntfId intf);

  // Decides the ports that pairs join together with the port, where a side in port mode 1 forwards;
  // with `shutdown`, every side of the port's pairs that is not in port mode 1 blocks.
  void doPortConfigUpdate(Kel::String8 const& name, bool shutdown);

  // Decides the ports that pairs join together with the interface again, after a change that
  // decides no pair: a port that waits for its pre-emption delay goes on waiting.
  void doBreakLoop(Kel::String8 const& intfName);

  // Blocks every pair and takes the VLAN out of the pairs' status.
  void doPrepareToDie();

  // Whether the port is held back for its pre-emption delay. Nothing is, while the machine decides
  // the ports that it finds at its start.
  bool isWaiting(Quarn::IntfId const& intf) const;

  struct KelTopologyConfig : Kel::Reactor<TopologyConfigSm, Bridging::Topology::TopoConfig> {
    // Only a port that leaves changes states here; one that arrives waits for its admission.
    void onTopoPortConfig(Quarn::IntfId intf) override {
      auto const entry = notifier()->topoPortConfig(intf);
      owner().topoPortConfigWatcherIs(intf, entry);
      if (!entry) owner().handlePortConfigDeparture(intf);
    }
    void onTopoPortConfigkelImmediate() override {
      owner().topoPortConfigWatcherSync(notifier()->topoPortConfig());
    }
    void onTopoPortConfig() override { owner().handlePortConfig(); }
    void onRebound() override {
      onTopoPortConfig();
      onTopoPortConfigkelImmediate();
    }
  };

  // Admits one port entry, at once or after the delay. That is decided once, on its arrival. A
  // port that leaves is simply no longer admitted, as its watcher goes with it.
  struct KelTopoPortConfigWatcher
      : Kel::Reactor<TopologyConfigSm, Bridging::Topology::TopoPortConfig const> {
    KEL_OWNS_PARTS

    void handleInitialized();
    void handleDelayTimer() { admit(); }
    void admit();
    bool admitted() const { return admitted_; }

    void onFirstBound() override { handleInitialized(); }

    using KelDelayTimer = Kel::Timer<&KelTopoPortConfigWatcher::handleDelayTimer>;
    Kel::Input<KelDelayTimer> delayTimer{this, Kel::activityManager()->clock()};

   private:
    // It reacts to none of the entry's attributes, so it stays out of the entry's notifiees: a
    // write of the port's state then visits only those that follow it.
    void link() override {}
    void unlink() override {}

    bool admitted_ = false;
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelTopologyConfig, topologyConfig);
  KEL_READONLY(Kel::Ptr<Config>, stpConfig);
  KEL_READONLY(Kel::Ptr<Status>, stpStatus);

  // One watcher per port entry; each knows whether its port has been admitted.
  KEL_MIRROR(Quarn::IntfId, KelTopoPortConfigWatcher, topoPortConfigWatcher);
  KEL_READONLY(BrTopologyConfigSm*, brTopologyConfigSm);

 private:
  // By default the change decided is that of the port's pairs.
  void doPortConfigUpdate(Kel::String8 const& name, bool shutdown, PairChange const* change);
  bool admitted(Quarn::IntfId const& intf) const;
  Kel::Ptr<Bridging::Topology::TopoPortConfig> port(Kel::String8 const& name) const;
  Kel::Seconds admissionDelay(Kel::String8 const& name) const;
  PortModeConfig const* portModes() const;

  // Read once from the name, which no topology entry changes.
  Bridging::VlanIdOrNone vlan_;
  bool delaysHold_ = false;
};

}  // namespace Stp::VellocAgent
