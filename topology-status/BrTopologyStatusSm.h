#pragma once

#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/database/EntityManager.h"
#include "platform/interface/IntfStatus.h"
#include "platform/interface/PacketAccess.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/StateMachine.h"
#include "platform/private-vlan/LibState.h"
#include "platform/shared-table/BridgingStatus.h"
#include "platform/shared-table/KernelNetInfo.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "topology-config/PrivateVlanData.h"
#include "topology-status/PortEntryWrites.h"

namespace Interface {
class EthBridgeIntfFilter;
class EthDevPamManager;
class NetNsIntfStatusManagerRoot;
}  // namespace Interface

namespace Stp::VellocAgent {

class BackupTopologyStatusSm;
class TopologyStatusSm;

// Lets the protocol engine run on a topology exactly while the forwarding plane reports it with the
// nonce that it was configured with. Each such topology has a machine that writes its ports, and
// this relays to those machines every change that can alter a port's part in a topology.
//
// A reported backup topology gets a machine for its MAC moves instead. The operations that serve
// those machines are in the folder `backup`.
class BrTopologyStatusSm : public Kel::DeferredStateMachine {
 public:
  KEL_TYPE(BrTopologyStatusSm, Kel::DeferredStateMachine);
  KEL_BUILT_FROM(kelFwkActivity, brTopoStatus, bridgingConfig, stpConfig, brTopoConfig,
                 ethIntfStatusDir, privateVlanLibState, privateVlanData, allIntfStatusDir,
                 allIntfStatusLocalDir, entityMgr);

  BrTopologyStatusSm(Kel::Activity activity,
                     Kel::Ptr<Bridging::Topology::Status const> const& brTopoStatus,
                     Kel::Ptr<Bridging::Config const> const& bridgingConfig,
                     Kel::Ptr<Config> const& stpConfig,
                     Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
                     Kel::Ptr<Interface::EthIntfStatusDir const> const& ethIntfStatusDir,
                     Kel::Ptr<PrivateVlanLib::LibState const> const& privateVlanLibState,
                     Kel::Ptr<PrivateVlanData const> privateVlanData,
                     Kel::Ptr<Interface::AllIntfStatusDir const> allIntfStatusDir,
                     Kel::Ptr<Interface::AllIntfStatusLocalDir const> allIntfStatusLocalDir,
                     Kel::Ptr<Ovra::EntityManager const> entityMgr);

  void handleInitialized() override;
  void handleTopo();
  void handleTopo(Kel::String8 name);

  // The relays to the topologies' machines.
  void handleSecondaryTopology(Kel::String8 name);
  void handlePortModeConfig();
  void handlePortModeConfig(Kel::String8 intfName);
  void handlePrivateVlan(Bridging::VlanId vid);
  void handleVlanConfig(Bridging::VlanId vid);
  void doPortConfigChange(Kel::String8 intfName);

  // The FDB table and the packet sockets are held only while there are backup topologies.
  // Until the FDB table is found, the bring-up is tried again every `fdbTableRetryDelay`; at the
  // same pace a table found is checked to be still in the database.
  static constexpr Kel::Seconds fdbTableRetryDelay = 1;
  void handleCrumFdbEntry(Bridging::HostKey key);
  void handleFdbTableRetry();
  bool hasFdbTable() const;
  void doInitBackup();
  void doShutBackup();

  struct KelBrTopoStatus : Kel::Reactor<BrTopologyStatusSm, Bridging::Topology::Status const> {
    void onTopoStatus(Kel::Name name) override { owner().handleTopo(name); }
    void onTopoStatus() override { owner().handleTopo(); }
    void onRebound() override { onTopoStatus(); }
  };

  struct KelBridgingConfig : Kel::Reactor<BrTopologyStatusSm, Bridging::Config const> {
    void onSwitchIntfConfig(Quarn::IntfId intf) override {
      owner().switchIntfConfigIs(intf, notifier()->switchIntfConfig(intf));
    }
    void onSwitchIntfConfigkelImmediate() override {
      owner().switchIntfConfigSync(notifier()->switchIntfConfig());
    }
    void onVlanConfig(Bridging::VlanId vid) override { owner().handleVlanConfig(vid); }
    void onRebound() override { onSwitchIntfConfigkelImmediate(); }
  };

  struct KelStpConfig : Kel::Reactor<BrTopologyStatusSm, Config> {
    void onDisabledVlan(Bridging::VlanId vid) override { owner().handlePrivateVlan(vid); }
  };

  struct KelCrumBridgingStatus : Kel::Reactor<BrTopologyStatusSm, Crum::Bridging::Status const> {
    void onCrumFdbStatus(Bridging::HostKey key) override { owner().handleCrumFdbEntry(key); }
  };

  struct KelBrTopoConfig : Kel::Reactor<BrTopologyStatusSm, Bridging::Topology::Config> {
    void onTopoConfig(Kel::Name name) override { owner().handleTopo(name); }
    void onTopoConfig() override { owner().handleTopo(); }
    void onRebound() override { onTopoConfig(); }
  };

  struct KelEthIntfStatusDir : Kel::Reactor<BrTopologyStatusSm, Interface::EthIntfStatusDir const> {
    void onIntfStatus(Quarn::IntfId intf) override {
      owner().ethIntfStatusSmIs(intf, notifier()->intfStatus(intf));
    }
    void onIntfStatuskelImmediate() override {
      owner().ethIntfStatusSmSync(notifier()->intfStatus());
    }
    void onRebound() override { onIntfStatuskelImmediate(); }
  };

  struct KelPrivateVlanLibState : Kel::Reactor<BrTopologyStatusSm, PrivateVlanLib::LibState const> {
    void onSecondaryVlan(Bridging::VlanId vid) override { owner().handlePrivateVlan(vid); }
  };

  struct KelPrivateVlanData : Kel::Reactor<BrTopologyStatusSm, PrivateVlanData const> {
    void onSecondaryTopologyMapping(Kel::String8 name) override {
      owner().handleSecondaryTopology(name);
    }
  };

  struct KelPortModeConfig : Kel::Reactor<BrTopologyStatusSm, PortModeConfig const> {
    void onPortMode(Kel::String8 intfName) override { owner().handlePortModeConfig(intfName); }
    void onPortMode() override { owner().handlePortModeConfig(); }
    void onRebound() override { onPortMode(); }
  };

  struct KelEthIntfStatusSm : Kel::Reactor<BrTopologyStatusSm, Interface::EthIntfStatus const> {
    void handlePortId() { owner().doPortConfigChange(notifier()->name()); }
    void onPortId() override { handlePortId(); }
    void onRebound() override { handlePortId(); }
    void onDropped() override { handlePortId(); }  // The port has lost its number.
  };

  struct KelSwitchIntfConfig : Kel::Reactor<BrTopologyStatusSm, Bridging::SwitchIntfConfig const> {
    void handleSwitchportConfigChange() { owner().doPortConfigChange(notifier()->name()); }
    void onSwitchportModeAndNativeVlan() override { handleSwitchportConfigChange(); }
    void onRebound() override { handleSwitchportConfigChange(); }
  };

  struct KelEthDevPamCollection : Kel::Reactor<BrTopologyStatusSm, Interface::EthDevPamCollection> {
    void onIntfPam(Quarn::IntfId intf) override {
      owner().pamReaderIs(intf, notifier()->intfPam(intf));
    }
    void onIntfPamkelImmediate() override { owner().pamReaderSync(notifier()->intfPam()); }
  };

  // The agent only sends, so it discards whatever a socket receives.
  struct KelPamReader : Kel::Reactor<BrTopologyStatusSm, Quarn::Pam> {
    void handleRead();
    void onReadableCount() override { handleRead(); }
    void onFirstBound() override {}
    void onRebound() override { handleRead(); }
  };

  KEL_INPUT(KelBrTopoStatus, brTopoStatus);
  KEL_INPUT(KelBridgingConfig, bridgingConfig);
  KEL_INPUT(KelStpConfig, stpConfig);
  KEL_INPUT(KelCrumBridgingStatus, crumBridgingStatus);
  KEL_INPUT(KelBrTopoConfig, brTopoConfig);
  KEL_INPUT(KelEthIntfStatusDir, ethIntfStatusDir);
  KEL_INPUT(KelPrivateVlanLibState, privateVlanLibState);
  KEL_INPUT(KelPrivateVlanData, privateVlanData);
  KEL_READONLY(Kel::Ptr<Interface::AllIntfStatusDir const>, allIntfStatusDir);
  KEL_READONLY(Kel::Ptr<Interface::AllIntfStatusLocalDir const>, allIntfStatusLocalDir);
  KEL_PLAIN(Kel::Ptr<KernelNetInfo::Status const>, kniStatus);
  KEL_READONLY(Kel::Ptr<Ovra::EntityManager const>, entityMgr);
  KEL_INPUT(KelPortModeConfig, portModeConfig);  // Empty until there is a port mode.

  // The primary last applied to each secondary topology, to be revisited when the mapping goes.
  KEL_PLAIN_MAP(Kel::String8, Kel::String8, currentPrimary);
  KEL_MIRROR(Quarn::IntfId, KelEthIntfStatusSm, ethIntfStatusSm);
  KEL_MIRROR(Quarn::IntfId, KelSwitchIntfConfig, switchIntfConfig);
  KEL_CHILDREN(Kel::String8, TopologyStatusSm, topologyStatusSm);
  KEL_CHILDREN(Kel::String8, BackupTopologyStatusSm, backupTopologyStatusSm);
  KEL_CHILD(Interface::DeviceIntfStatusDir, deviceIntfStatusDir);
  KEL_CHILD(Interface::PamDesiredIntfDir, pamDesiredIntfDir);

  // Both owned and watched. Its readers go with it.
  Interface::EthDevPamCollection* ethDevPamCollection() const {
    return ethDevPamCollection_.notifier();
  }
  Kel::Ptr<Interface::EthDevPamCollection> ethDevPamCollectionIs(Kel::Name const& name);
  Kel::Ptr<Interface::EthDevPamCollection> ethDevPamCollectionDel();
  KEL_DERIVED(ethDevPamCollection);

  KEL_CHILD(Interface::NetNsIntfStatusManagerRoot, intfStatusManagerRoot);
  KEL_CHILD(Interface::EthBridgeIntfFilter, ethBridgeIntfFilter);
  KEL_CHILD(Interface::EthDevPamManager, ethDevPamManager);
  KEL_MIRROR(Quarn::IntfId, KelPamReader, pamReader);

  // Shared by the topologies' machines, which write the same interface settings into a port entry.
  PortEntryWrites& portEntryWrites() { return portEntryWrites_; }

 private:
  // Which of a topology's machines to write again once the topology has been reconciled: none,
  // its private-VLAN partners, or also its own.
  enum class Relay { none, partners, all };

  void reconcileTopologies(Relay relay);
  void reconcileTopology(Kel::String8 const& name, Relay relay);
  void enableTopology(Kel::String8 const& name,
                      Kel::Ptr<Bridging::Topology::TopoStatus const> const& status, Relay relay);
  void relaySecondaryTopology(Kel::String8 const& name, bool resyncItself);
  void disableTopology(Kel::String8 const& name);
  void retireTopologyStatusSm(Kel::String8 const& name);
  void resyncTopology(Kel::String8 const& name);

  void handleBackupTopo(Kel::String8 const& name);
  void reconcileBackupTopologyStatusSm(Kel::String8 const& name);
  void openPacketSockets();

  PortEntryWrites portEntryWrites_;
  Kel::Input<KelEthDevPamCollection> ethDevPamCollection_{this};
  Kel::Input<Kel::Timer<&BrTopologyStatusSm::handleFdbTableRetry>> fdbTableRetryTimer_{
      this, Kel::activityManager()->clock()};
};

}  // namespace Stp::VellocAgent
