#pragma once

#include <string_view>

#include "agent/common/RuskState.h"
#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/private-vlan/LibState.h"
#include "platform/stp/Config.h"
#include "platform/stp/Input.h"
#include "platform/stp/Status.h"
#include "platform/stp/TopologyStatus.h"

namespace Stp::VellocAgent {

class BackupIntfConfigSm;
class BrTopologyConfigSm;
class BrTopologyStatusConfigSm;
class PrivateVlanData;
class StringSet;
class VlanConfigCodef;
class VlanConfigInCollection;
class VlanConfigSm;

// The mode's name; "unknown" for a number that is no mode.
std::string_view stpModeString(Version version);

// Turns the spanning-tree mode and the VLANs into topologies and the map from each VLAN to its
// topology:
//
//   none              "NoStp"
//   stp, rstp         "Cist"
//   mstp              the topology of the VLAN's MST instance, else "Cist"
//   rapidPvstp        its own, "Vl" and its number
//   backup            its own, "Bkup" and its number
//
// A VLAN that is forced off spanning tree is on "NoStp", and so, except in backup mode, is one on
// which spanning tree is disabled. A VLAN waits, unmapped, if its own topology would exceed the
// forwarding plane's limit, and only while it would: room that the limit gives wakes the VLANs.
// In rapidPvstp an active private-VLAN secondary with a topology of its own follows its primary's
// tree, which an inactive primary has, and waits for, only while such a secondary follows it.
//
// Shared topologies are written at once; VLANs are mapped a little later, from a backlog. Changes
// that arrive while the machine is not `readyToRun` are caught up with when it becomes so. The
// bridge address is the bound external input's, if it has one, else the bridging configuration's.
class StpConfigSm : public Kel::DeferredStateMachine {
 public:
  KEL_TYPE(StpConfigSm, Kel::DeferredStateMachine);
  KEL_BUILT_FROM(kelFwkActivity, stpConfig, brTopoConfig, brTopoStatus, brConfig, stpStatus,
                 vellocStatus, brTopoStatusConfigSm, privateVlanLibState, privateVlanData,
                 ruskState);

  using TopoConfigPtr = Kel::Ptr<Bridging::Topology::TopoConfig>;
  using VlanConfigPtr = Kel::Ptr<Bridging::VlanConfig const>;

  StpConfigSm(Kel::Activity activity, Kel::Ptr<Config> const& stpConfig,
              Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
              Kel::Ptr<Bridging::Topology::Status const> const& brTopoStatus,
              Kel::Ptr<Bridging::Config const> const& brConfig, Kel::Ptr<Status> const& stpStatus,
              Kel::Ptr<Topology::Status> const& vellocStatus,
              Kel::Ptr<BrTopologyStatusConfigSm> brTopoStatusConfigSm,
              Kel::Ptr<PrivateVlanLib::LibState const> const& privateVlanLibState,
              Kel::Ptr<PrivateVlanData> const& privateVlanData,
              Kel::Ptr<RuskState> const& ruskState);

  // Start-up, readiness, the bridge address and what an earlier run left: StpConfigSm.cpp.
  void handleInitialized() override;
  bool readyToRun() const;
  void handlePvstTopoConfig();
  void handleBridgeMacAddr();
  void handleInputBridgeAddr();
  void doChooseBridgeAddr();
  void doWithdrawStaleVlanMembership();
  void doWithdrawUnownedVlanMembership();

  // Binding or unbinding an input that offers an address chooses the address at once.
  Input::ExternalConfig const* inSecondary() const { return inSecondaryInput(); }
  void inSecondaryIs(Kel::Ptr<Input::ExternalConfig const> input);

  // The mode, and the border between MST and per-VLAN regions: StpConfigSmMode.cpp.
  void handleVersionChange();
  void handleVersion();
  void evalMstPvstBorderEffective();
  void evalMstPvstBpduTrap();

  // Shared topologies, and the clean-up after another mode: StpConfigSmTopologies.cpp.
  void doInitTopoConfigCreationNonce();
  void doCreateNoStpTopo();
  void doSyncUpGlobalTopology(Kel::String name, Bridging::Topology::PortState state);
  void handleMstConfigSpec();
  void doSyncUpMstTopologies(bool protocolVersionChanged);
  void doRefreshVidToMstiMap();
  void doCleanUpMstTopologies();
  void doCleanUpPvstTopologies();
  void doCleanUpBackupTopologies();
  void doCleanUpNoStpTopology();
  void doUnmapTopoConfig(TopoConfigPtr const& topoConfig, Bridging::VlanId vid);

  // The machine of each VLAN: StpConfigSmVlans.cpp.
  void handleVlanConfig();
  void handleVlanConfig(Bridging::VlanId vid);
  void handleDisabledVlan();
  void handleDisabledVlan(Bridging::VlanId vid);
  void doSyncUpVlanTopoMappings();

  // False also for an entry that has since left the bridging configuration.
  bool isActive(VlanConfigPtr const& vlanConfig) const;

  // The topology of each VLAN, the limit and private VLANs: StpConfigSmMapping.cpp.
  void handleActiveVlan(VlanConfigPtr const& vlanConfig);
  void handleInactiveVlan(VlanConfigPtr const& vlanConfig);
  void maybeActivateUnmappedVlan();
  void handleMaximumTopologiesSupported();
  void handleSecondaryVlan(Bridging::VlanId vid);

  // The machine of each primary/backup pair: StpConfigSmPairs.cpp.
  void handleBackupIntfConfig();
  void handleBackupIntfConfig(Kel::String name);

  struct KelStpConfig : Kel::Reactor<StpConfigSm, Config> {
    void onForceProtocolVersion() override { owner().handleVersionChange(); }
    void onMstConfigSpec() override { owner().handleMstConfigSpec(); }
    void onBackupIntfConfig(Kel::Name name) override { owner().handleBackupIntfConfig(name); }
    void onBackupIntfConfig() override { owner().handleBackupIntfConfig(); }
    void onDisabledVlan(Bridging::VlanId vid) override { owner().handleDisabledVlan(vid); }
    void onDisabledVlan() override { owner().handleDisabledVlan(); }
    void onMstPvstBorder() override { owner().evalMstPvstBorderEffective(); }
    void onFirstBound() override {}
    void onRebound() override {
      onForceProtocolVersion();
      onMstConfigSpec();
      onDisabledVlan();
      onBackupIntfConfig();
      onMstPvstBorder();
    }
  };

  struct KelBrTopoStatus : Kel::Reactor<StpConfigSm, Bridging::Topology::Status const> {
    void onHardwareConfigured() override { owner().handlePvstTopoConfig(); }
    void onMaximumTopologiesSupported() override { owner().handleMaximumTopologiesSupported(); }
    void onFirstBound() override {}
    void onRebound() override { onHardwareConfigured(); }
  };

  struct KelBrConfig : Kel::Reactor<StpConfigSm, Bridging::Config const> {
    void onBridgeMacAddr() override { owner().handleBridgeMacAddr(); }
    void onVlanConfig(Bridging::VlanId vid) override { owner().handleVlanConfig(vid); }
    void onVlanConfig() override { owner().handleVlanConfig(); }
    void onFirstBound() override {}
    void onRebound() override {
      onBridgeMacAddr();
      onVlanConfig();
    }
  };

  struct KelStpStatus : Kel::Reactor<StpConfigSm, Status> {
    void onMstPvstBorderEffective() override { owner().evalMstPvstBpduTrap(); }
    void onFirstBound() override {}
    void onRebound() override { onMstPvstBorderEffective(); }
  };

  struct KelPrivateVlanLibState : Kel::Reactor<StpConfigSm, PrivateVlanLib::LibState const> {
    void onSecondaryVlan(Bridging::VlanId vid) override { owner().handleSecondaryVlan(vid); }
  };

  struct KelInSecondaryInput : Kel::Reactor<StpConfigSm, Input::ExternalConfig const> {
    void onBridgeAddr() override { owner().handleInputBridgeAddr(); }
    void onFirstBound() override {
      if (!notifier()->bridgeAddr().isZero()) onBridgeAddr();
    }
    void onRebound() override { onBridgeAddr(); }
  };

  KEL_INPUT(KelStpConfig, stpConfig);
  KEL_READONLY(Kel::Ptr<Bridging::Topology::Config>, brTopoConfig);
  KEL_INPUT(KelBrTopoStatus, brTopoStatus);
  KEL_INPUT(KelBrConfig, brConfig);
  KEL_INPUT(KelStpStatus, stpStatus);
  KEL_READONLY(Kel::Ptr<Topology::Status>, vellocStatus);
  KEL_READONLY(Kel::Ptr<BrTopologyStatusConfigSm>, brTopoStatusConfigSm);  // Only kept alive.
  KEL_INPUT(KelPrivateVlanLibState, privateVlanLibState);
  KEL_READONLY(Kel::Ptr<PrivateVlanData>, privateVlanData);
  KEL_READONLY(Kel::Ptr<RuskState>, ruskState);
  KEL_DERIVED(inSecondary);
  KEL_INPUT(KelInSecondaryInput, inSecondaryInput);
  KEL_PLAIN(Version, forceProtocolVersion, none_);
  // The backup topologies' machines, whose pre-emption delays the pairs' decisions respect.
  KEL_PLAIN(BrTopologyConfigSm const*, brTopoConfigSm, nullptr);

  KEL_CHILDREN(Bridging::VlanId, VlanConfigSm, vlanConfigSm);
  KEL_CHILD(VlanConfigInCollection, vlanConfigInCollection);
  KEL_CHILD(VlanConfigCodef, vlanConfigCodef);
  KEL_CHILDREN(Kel::String8, BackupIntfConfigSm, backupIntfConfigSm);

  // The VLANs that wait for room under the topology limit.
  KEL_PLAIN_MAP(Bridging::VlanId, VlanConfigPtr, noStpVlanConfig);

  // The primary last seen for each private-VLAN secondary.
  KEL_PLAIN_MAP(Bridging::VlanId, Bridging::VlanIdOrNone, currentPrimary);
  KEL_PLAIN(bool, mstPvstBorderEffective);

  // Whether the start kept memberships of an earlier run that no VLAN has taken over yet.
  KEL_PLAIN(bool, vlanMembershipAdopted, false);

  // The MST instance's topology of each VLAN that has one. Up to date in mstp only.
  KEL_PLAIN_MAP(Bridging::VlanId, Kel::String8, vidToMstiMap);

  // The identifier of the next topology created.
  KEL_PLAIN(U32, topoConfigCreationNonce);

 private:
  bool isMode(Version mode) const { return forceProtocolVersion() == mode; }
  bool isSharedTreeMode() const { return isMode(stp_) || isMode(rstp_) || isMode(mstp_); }
  bool isPerVlanMode() const { return isMode(backup_) || isMode(rapidPvstp_); }
  bool isDisabled(Bridging::VlanId vid) const { return stpConfig()->disabledVlan(vid); }

  Quarn::EthAddr wantedBridgeAddr() const;
  void doRestartTrees();
  void doBuildMode();

  void doEnterSharedTreeMode();
  void doEnterRapidPvstp();
  void doEnterNoStp();
  void doEnterBackup();

  TopoConfigPtr ensureTopoConfig(Kel::Name const& name, Bridging::Topology::PortState defaultState);
  StringSet expectedMstTopologies();

  void doRetireStaleVlanConfigSm(Bridging::VlanId vid);
  void doDropDeletedVlans();
  bool isStaleTopoConfig(Kel::Name const& name) const;
  void doRemapLater(Bridging::VlanId vid);

  bool isOffSpanningTree(VlanConfigPtr const& vlanConfig) const;
  Kel::Name topoNameOf(VlanConfigPtr const& vlanConfig) const;
  TopoConfigPtr maybeCreateTopoConfig(VlanConfigPtr const& vlanConfig);
  void doWaitForRoom(VlanConfigPtr const& vlanConfig);
  VlanConfigPtr primaryOf(Bridging::VlanId vid) const;
  bool isFollower(VlanConfigPtr const& secondary, VlanConfigPtr const& primary) const;
  bool hasFollower(VlanConfigPtr const& primary) const;
  bool isFollowedTree(VlanConfigPtr const& vlanConfig, Kel::Name const& name) const;
  void doLinkFollowers(VlanConfigPtr const& primary);
  void evalSecondaryLink(VlanConfigPtr const& secondary, VlanConfigPtr const& primary);
  void doMoveSecondaryLink(Bridging::VlanId vid, VlanConfigPtr const& primary);
  void doUnlinkSecondary(Kel::Name const& name);
  void doReleaseUnfollowedTree(Kel::Name const& name);
  bool doDeleteTopoConfig(Kel::Name const& name);
  Kel::String8 doForgetLinks(Kel::Name const& name);

  void doRemovePair(Kel::String8 const& name);
};

}  // namespace Stp::VellocAgent
