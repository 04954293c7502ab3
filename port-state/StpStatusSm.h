#pragma once

#include <optional>
#include <vector>

#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"
#include "port-state/SwitchIntfData.h"
#include "topology-config/PrivateVlanData.h"

namespace Stp::VellocAgent {

class MstiStatusSm;

// Which of a topology's machines a port belongs to. An undecided port waits for its secondary's
// link, and nothing writes it meanwhile.
enum class PortOwner { nobody, ordinary, secondary, undecided };

// Brings the protocol engine's port states and flush requests to the port entries of the topology
// configuration, through one `MstiStatusSm` per topology and a second one per private-VLAN
// secondary, and acknowledges the engine's stability counter. It creates and deletes no entry, and
// writes nothing when it is dropped: the switch goes on forwarding while the agent restarts.
class StpStatusSm : public Kel::DeferredStateMachine {
 public:
  KEL_TYPE(StpStatusSm, Kel::DeferredStateMachine);
  KEL_BUILT_FROM(kelFwkActivity, stpStatus, brTopoConfig, brConfig, privateVlanData);

  StpStatusSm(Kel::Activity activity, Kel::Ptr<Status> const& stpStatus,
              Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
              Kel::Ptr<Bridging::Config const> const& brConfig,
              Kel::Ptr<PrivateVlanData const> const& privateVlanData);

  void handleInitialized() override;

  // The keyed form re-syncs a topology and its private-VLAN partners.
  void handleMstiStatusSm();
  void handleMstiStatusSm(Kel::String8 topology);

  // Brings a topology's two machines in line. `primary` is empty unless it is a secondary. The
  // ordinary machine is always built anew; the old one hands back only the ports that the new one
  // does not take over.
  void syncMstiStatusSm(Kel::String8 topology, Kel::String8 primary);

  // Hands a secondary's undecided ports to their owners once its link has been made or refused.
  void handleAwaitedLink(Kel::String8 topology);

  // Write the port entries of every interface, or of one, again.
  void handlePortModeConfig();
  void handlePortModeConfig(Kel::String8 intfName);

  // These work from the construction on.
  void handleStableCounter();
  void handleStableCounterSyncer();
  void handleStableCounterSyncer(Kel::String8 name);

  PortOwner portOwner(Kel::String8 const& topology, Quarn::IntfId const& intfId) const;

  // The primary's topology of a secondary's, or none.
  Kel::String8 primaryOf(Kel::String8 const& topology) const;

  // The state that the engine's word, or the port mode, gives the entry; none while the engine has
  // not reported the port to its owner, or reports a state that is none of its own.
  std::optional<Bridging::Topology::PortState> engineDecision(
      Kel::String8 const& topology, Bridging::Topology::TopoPortConfig const& port) const;

  struct KelStpStatus : Kel::Reactor<StpStatusSm, Status> {
    void onStpiStatus(Kel::Name name) override {
      owner().stpiStatusIs(name, notifier()->stpiStatus(name));
    }
    void onStpiStatuskelImmediate() override { owner().stpiStatusSync(notifier()->stpiStatus()); }
    void onStableCounter() override { owner().handleStableCounter(); }
    void onStableCounterSyncer(Kel::Name name) override { owner().handleStableCounterSyncer(name); }
    void onStableCounterSyncer() override { owner().handleStableCounterSyncer(); }
    void onRebound() override {
      onStpiStatuskelImmediate();
      onStableCounterSyncer();
      onStableCounter();
    }
  };

  struct KelBrTopoConfig : Kel::Reactor<StpStatusSm, Bridging::Topology::Config> {
    void onTopoConfig(Kel::Name name) override { owner().handleMstiStatusSm(name); }
    void onTopoConfig() override { owner().handleMstiStatusSm(); }
    void onRebound() override { onTopoConfig(); }
  };

  struct KelBrConfig : Kel::Reactor<StpStatusSm, Bridging::Config const> {
    void onSwitchIntfConfig(Quarn::IntfId intfId) override {
      owner().switchIntfConfigIs(intfId, notifier()->switchIntfConfig(intfId));
    }
    void onSwitchIntfConfigkelImmediate() override {
      owner().switchIntfConfigSync(notifier()->switchIntfConfig());
    }
    void onRebound() override { onSwitchIntfConfigkelImmediate(); }
  };

  struct KelPrivateVlanData : Kel::Reactor<StpStatusSm, PrivateVlanData const> {
    void onSecondaryTopologyMapping(Kel::String8 name) override {
      owner().handleMstiStatusSm(name);
    }
    void onSecondaryTopologyMapping() override { owner().handleMstiStatusSm(); }
    void onAwaitedLink(Kel::String8 name) override { owner().handleAwaitedLink(name); }
    void onRebound() override { onSecondaryTopologyMapping(); }
  };

  // Enters one instance's topologies into `mstiStatus`.
  struct KelStpiStatus : Kel::Reactor<StpStatusSm, StpiStatus const> {
    void handleStpiMstiStatus();
    void handleStpiMstiStatus(Kel::String8 topology);
    void handleDel();

    // What the instance reported when last seen, which its replacement may lack.
    Kel::HashMap<Kel::String8, Kel::Ptr<MstiStatus const>> reports;

    void onMstiStatus(Kel::Name name) override { handleStpiMstiStatus(name); }
    void onMstiStatuskelImmediate() override { handleStpiMstiStatus(); }
    void onRebound() override { handleStpiMstiStatus(); }
    void onDropped() override { handleDel(); }
  };

  // Enters one interface's mode into `switchIntfData`.
  struct KelSwitchIntfConfig : Kel::Reactor<StpStatusSm, Bridging::SwitchIntfConfig const> {
    void handleSwitchportConfigChange();
    void handleDel();

    void onSwitchportModeAndNativeVlan() override { handleSwitchportConfigChange(); }
    void onRebound() override { handleSwitchportConfigChange(); }
    void onDropped() override { handleDel(); }
  };

  struct KelPortModeConfig : Kel::Reactor<StpStatusSm, PortModeConfig const> {
    void onPortMode(Kel::String8 intfName) override { owner().handlePortModeConfig(intfName); }
    void onPortMode() override { owner().handlePortModeConfig(); }
    void onRebound() override { onPortMode(); }
  };

  KEL_INPUT(KelStpStatus, stpStatus);
  KEL_INPUT(KelBrTopoConfig, brTopoConfig);
  KEL_INPUT(KelBrConfig, brConfig);
  KEL_INPUT(KelPrivateVlanData, privateVlanData);
  KEL_MIRROR(Kel::Name, KelStpiStatus, stpiStatus);

  // The engine's status by topology. Where several instances report one topology, the latest
  // report that still stands holds: the topology stays while any of them reports it.
  KEL_HANDLED_MAP(Kel::String8, Kel::Ptr<MstiStatus const>, mstiStatus, handleMstiStatusSm);

  KEL_MIRROR(Quarn::IntfId, KelSwitchIntfConfig, switchIntfConfig);
  KEL_CHILD(SwitchIntfData, switchIntfData);
  KEL_INPUT(KelPortModeConfig, portModeConfig);  // None until there is a port-mode input.
  KEL_READONLY(Kel::String8, stableCounterSyncerName, "velloc");
  KEL_CHILDREN(Kel::String8, MstiStatusSm, mstiStatusSm);
  KEL_CHILDREN(Kel::String8, MstiStatusSm, secondaryMstiStatusSm);

 private:
  // Watches the switchport modes on behalf of the ordinary machines, few of which need them.
  struct KelSwitchIntfData : Kel::Reactor<StpStatusSm, SwitchIntfData const> {
    void onSwitchportMode(Quarn::IntfId intfId) override { owner().handleSwitchportMode(intfId); }
  };

  void handleSwitchportMode(Quarn::IntfId const& intfId);
  void doReport(KelStpiStatus& instance, Kel::String8 const& topology,
                Kel::Ptr<MstiStatus const> const& status);
  void doWithdraw(KelStpiStatus& instance, Kel::String8 const& topology);
  void doSyncSecondarySm(Kel::String8 const& topology, Kel::String8 const& primary);
  void doSyncOrdinarySm(Kel::String8 const& topology);
  void doSyncPort(Kel::String8 const& topology,
                  Kel::Ptr<Bridging::Topology::TopoPortConfig> const& port);

  // Writes the entries that no port machine follows; those that one does, it has just written.
  void doSyncUnfollowedPorts();
  void doSyncUnfollowedPorts(Bridging::Topology::TopoConfig const& topology);
  // Whether the owner, which may be none, has a port machine on this very entry.
  static bool isFollowed(MstiStatusSm const* owner, Bridging::Topology::TopoPortConfig const& port);
  Kel::Ptr<MstiPortStatus const> ownersStatus(Kel::String8 const& topology,
                                              Quarn::IntfId const& intfId) const;

  Kel::Input<KelSwitchIntfData> switchportModes_{this};

  // The instances that report each topology, the latest last.
  Kel::HashMap<Kel::String8, std::vector<Kel::Name>> reporters_;
};

// The engine's status of a port in the status of that very topology; none if either is missing.
Kel::Ptr<MstiPortStatus const> findMstiPortStatus(StpStatusSm const* sm, Kel::String8 topologyName,
                                                  Kel::String8 intfName);

}  // namespace Stp::VellocAgent
