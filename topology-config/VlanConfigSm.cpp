#include "topology-config/VlanConfigSm.h"

#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"
#include "topology-config/StpConfigSm.h"
#include "topology-config/VlanConfigInCollection.h"
#include "topology-config/VlanMembershipSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(VlanConfigSm,
                KEL_OPERATIONS(handleInitialized, handleState, handleMstPvstBorderEffective,
                               scheduleProc, doProc, handleAdminState, vlanMembershipSmEval,
                               doPrepareToDie));

VlanConfigSm::VlanConfigSm(Kel::Activity activity,
                           Kel::Ptr<Bridging::VlanConfig const> const& vlanConfig,
                           StpConfigSm* stpConfigSm)
    : StateMachine(std::move(activity)), vlanConfig_(this, vlanConfig), stpConfigSm_(stpConfigSm) {
  handleInitialized();
}

void VlanConfigSm::print(std::ostream& out) const { out << "VlanConfigSm(" << vlanId() << ')'; }

void VlanConfigSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handleState();
  handleMstPvstBorderEffective();
}

void VlanConfigSm::handleState() {
  TRACE_ENTRY();
  if (!initialized()) return;
  adminStateChangedIs(true);
  scheduleProc();
}

void VlanConfigSm::handleMstPvstBorderEffective() {
  TRACE_ENTRY(" vlanId: ", vlanId());
  if (initialized()) scheduleProc();
}

void VlanConfigSm::scheduleProc() {
  stpConfigSm_->vlanConfigInCollection()->vlanConfigInIs(vlanId(), true);
}

void VlanConfigSm::doProc() {
  if (adminStateChanged()) {
    adminStateChangedIs(false);
    handleAdminState();
  }
  vlanMembershipSmEval();
}

void VlanConfigSm::handleAdminState() { doMapWithSecondaries(vlanId()); }

// VLANs may name each other as primary. Each has only one, so such a ring leads back to `origin`.
void VlanConfigSm::doMapWithSecondaries(Bridging::VlanId origin) {
  TRACE(8, "void Stp::VellocAgent::VlanConfigSm::handleAdminState()");
  if (!initialized()) return;
  TRACE(8, this, "::handleAdminState(", vlanConfig()->adminState(), ")");
  if (stpConfigSm_->isActive(vlanConfig())) {
    stpConfigSm_->handleActiveVlan(vlanConfig());
  } else {
    stpConfigSm_->handleInactiveVlan(vlanConfig());
  }

  auto const asPrimary = stpConfigSm_->privateVlanLibState()->primaryVlan(vlanId());
  if (!asPrimary) return;
  for (auto const& [vid, isListed] : asPrimary->secondaryVlan()) {
    auto const secondary = stpConfigSm_->vlanConfigSm(vid);
    if (secondary && vid != origin) secondary->doMapWithSecondaries(origin);
  }
}

void VlanConfigSm::vlanMembershipSmEval() {
  TRACE_ENTRY(" vlanId: ", vlanId());
  if (stpConfigSm_->mstPvstBorderEffective() && stpConfigSm_->isActive(vlanConfig())) {
    vlanMembershipSmIs(Kel::noActivity, vlanConfig(), stpConfigSm_->stpStatus());
  } else {
    vlanMembershipSmDel();
  }
}

void VlanConfigSm::doPrepareToDie() {
  TRACE_ENTRY();
  KEL_ASSERT(initialized());
  stpConfigSm_->handleInactiveVlan(vlanConfig());
}

}  // namespace Stp::VellocAgent
