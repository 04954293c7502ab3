#pragma once

#include "platform/bridging/Config.h"
#include "platform/kel/StateMachine.h"
#include "platform/private-vlan/LibState.h"

namespace PrivateVlanLib {

// Keeps a `LibState` equal to the private VLANs of the bridging configuration. The primary's side
// is up to date when a secondary is notified. A VLAN that names itself is no secondary.
class LibSm : public Kel::StateMachine {
 public:
  KEL_TYPE(LibSm, Kel::StateMachine);
  KEL_BUILT_FROM(bridgingConfig, libState);

  LibSm(Kel::Ptr<Bridging::Config const> const& bridgingConfig, Kel::Ptr<LibState> libState);

  struct KelBridgingConfig : Kel::Reactor<LibSm, Bridging::Config const> {
    void onVlanConfig(Bridging::VlanId vid) override { owner().handleVlanConfig(vid); }
    void onVlanConfig() override { owner().handleVlanConfig(); }
    void onRebound() override { onVlanConfig(); }
  };

  struct KelVlanConfig : Kel::Reactor<LibSm, Bridging::VlanConfig const> {
    void onPrimaryVlan() override { owner().handlePrimaryVlan(notifier()->vlanId()); }
    void onRebound() override { onPrimaryVlan(); }
    void onDropped() override { onPrimaryVlan(); }
  };

  KEL_INPUT(KelBridgingConfig, bridgingConfig);
  KEL_READONLY(Kel::Ptr<LibState>, libState);
  KEL_MIRROR(Bridging::VlanId, KelVlanConfig, vlanConfig);

 private:
  void handleVlanConfig();
  void handleVlanConfig(Bridging::VlanId vid);
  void handlePrimaryVlan(Bridging::VlanId vid);
  void doList(Bridging::VlanId vid);

  // The VLANs that name a primary, configured or not.
  Kel::HashMap<Bridging::VlanId, Bridging::VlanIdOrNone> wantedPrimary_;
};

}  // namespace PrivateVlanLib
