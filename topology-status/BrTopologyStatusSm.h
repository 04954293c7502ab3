#pragma once

#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/database/EntityManager.h"
#include "platform/interface/IntfStatus.h"
#include "platform/kel/StateMachine.h"
#include "platform/private-vlan/LibState.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "topology-config/PrivateVlanData.h"

namespace Stp::VellocAgent {

class TopologyStatusSm;

// Lets the protocol engine run on a topology exactly while the forwarding plane reports it with the
// nonce that it was configured with. Each such topology has a machine that writes its ports, and
// this relays to those machines every change that can alter a port's part in a topology.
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
  void doPortConfigChange(Kel::String8 intfName);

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
    void onRebound() override { onSwitchIntfConfigkelImmediate(); }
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
  };

  struct KelSwitchIntfConfig : Kel::Reactor<BrTopologyStatusSm, Bridging::SwitchIntfConfig const> {
    void handleSwitchportConfigChange() { owner().doPortConfigChange(notifier()->name()); }
    void onSwitchportModeAndNativeVlan() override { handleSwitchportConfigChange(); }
    void onRebound() override { handleSwitchportConfigChange(); }
  };

  KEL_INPUT(KelBrTopoStatus, brTopoStatus);
  KEL_INPUT(KelBridgingConfig, bridgingConfig);
  KEL_READONLY(Kel::Ptr<Config>, stpConfig);
  KEL_INPUT(KelBrTopoConfig, brTopoConfig);
  KEL_INPUT(KelEthIntfStatusDir, ethIntfStatusDir);
  KEL_READONLY(Kel::Ptr<PrivateVlanLib::LibState const>, privateVlanLibState);
  KEL_INPUT(KelPrivateVlanData, privateVlanData);
  KEL_READONLY(Kel::Ptr<Interface::AllIntfStatusDir const>, allIntfStatusDir);
  KEL_READONLY(Kel::Ptr<Interface::AllIntfStatusLocalDir const>, allIntfStatusLocalDir);
  KEL_READONLY(Kel::Ptr<Ovra::EntityManager const>, entityMgr);
  KEL_INPUT(KelPortModeConfig, portModeConfig);  // Empty until there is a port mode.

  // The primary last applied to each secondary topology, to be revisited when the mapping goes.
  KEL_PLAIN_MAP(Kel::String8, Kel::String8, currentPrimary);
  KEL_MIRROR(Quarn::IntfId, KelEthIntfStatusSm, ethIntfStatusSm);
  KEL_MIRROR(Quarn::IntfId, KelSwitchIntfConfig, switchIntfConfig);
  KEL_CHILDREN(Kel::String8, TopologyStatusSm, topologyStatusSm);

 private:
  void enableTopology(Kel::String8 const& name,
                      Kel::Ptr<Bridging::Topology::TopoStatus const> const& status);
  void disableTopology(Kel::String8 const& name);
  void retireTopologyStatusSm(Kel::String8 const& name);
  void resyncTopology(Kel::String8 const& name);
};

}  // namespace Stp::VellocAgent
