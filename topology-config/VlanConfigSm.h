#pragma once

#include "platform/bridging/Config.h"
#include "platform/kel/StateMachine.h"

namespace Stp::VellocAgent {

class StpConfigSm;
class VlanMembershipSm;

// Follows one VLAN. A change only records the VLAN in the backlog; when its turn comes, the machine
// has it mapped or unmapped, and its private-VLAN secondaries with it.
class VlanConfigSm : public Kel::StateMachine {
 public:
  KEL_TYPE(VlanConfigSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, vlanConfig);

  VlanConfigSm(Kel::Activity activity, Kel::Ptr<Bridging::VlanConfig const> const& vlanConfig,
               StpConfigSm* stpConfigSm);

  Bridging::VlanId vlanId() const {
    return vlanConfig() ? vlanConfig()->vlanId() : Bridging::VlanId();
  }
  Bridging::VlanId fwkKey() const { return vlanId(); }
  void print(std::ostream& out) const override;

  void handleInitialized();
  void handleState();  // Also for the owner, to have the VLAN mapped anew.
  void handleMstPvstBorderEffective();
  void scheduleProc();

  void doProc();  // The VLAN's turn in the backlog.
  void handleAdminState();
  void vlanMembershipSmEval();

  // Unmaps a VLAN that has been deleted. Merely destroying the machine leaves the VLAN mapped.
  void doPrepareToDie();

  struct KelVlanConfig : Kel::Reactor<VlanConfigSm, Bridging::VlanConfig const> {
    void onAdminState() override { owner().handleState(); }
    void onFirstBound() override {}
    void onRebound() override { onAdminState(); }
  };

  KEL_INPUT(KelVlanConfig, vlanConfig);
  KEL_DERIVED(vlanId);
  KEL_CHILD(VlanMembershipSm, vlanMembershipSm);
  KEL_PLAIN(bool, adminStateChanged);

 private:
  void doMapWithSecondaries(Bridging::VlanId origin);

  StpConfigSm* stpConfigSm_;
};

}  // namespace Stp::VellocAgent
