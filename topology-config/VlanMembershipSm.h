#pragma once

#include "platform/bridging/Config.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

// On the border between an MST and a per-VLAN region, tells the engine which of the interfaces that
// it asks about are members of one VLAN. The machines of all VLANs share each interface's entry.
// Destroying the machine withdraws its VLAN.
class VlanMembershipSm : public Kel::StateMachine {
 public:
  KEL_TYPE(VlanMembershipSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, vlanConfig, stpStatus);

  VlanMembershipSm(Kel::Activity activity, Kel::Ptr<Bridging::VlanConfig const> const& vlanConfig,
                   Kel::Ptr<Status> const& stpStatus);
  ~VlanMembershipSm() override;

  void handleInitialized();
  void evalVlanMembershipAll(bool destroy);
  void evalVlanMembership(Quarn::IntfId intfId, bool destroy);

  struct KelVlanConfig : Kel::Reactor<VlanMembershipSm, Bridging::VlanConfig const> {
    void onIntf(Quarn::IntfId intfId) override { owner().evalVlanMembership(intfId, false); }
    void onIntf() override { owner().evalVlanMembershipAll(false); }
    void onFirstBound() override {}
    void onRebound() override { onIntf(); }
  };

  struct KelStpStatus : Kel::Reactor<VlanMembershipSm, Status> {
    void onVlanMembershipDesired(Quarn::IntfId intfId) override {
      owner().evalVlanMembership(intfId, false);
    }
    void onVlanMembershipDesired() override { owner().evalVlanMembershipAll(false); }
    void onFirstBound() override {}
    void onRebound() override { onVlanMembershipDesired(); }
  };

  KEL_INPUT(KelVlanConfig, vlanConfig);
  KEL_INPUT(KelStpStatus, stpStatus);
};

}  // namespace Stp::VellocAgent
