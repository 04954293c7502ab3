#include "topology-config/VlanMembershipSm.h"

#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(VlanMembershipSm, KEL_OPERATIONS(handleInitialized),
                KEL_OPERATION(evalVlanMembershipAll, bool),
                KEL_OPERATION(evalVlanMembership, Quarn::IntfId, bool));

VlanMembershipSm::VlanMembershipSm(Kel::Activity activity,
                                   Kel::Ptr<Bridging::VlanConfig const> const& vlanConfig,
                                   Kel::Ptr<Status> const& stpStatus)
    : StateMachine(std::move(activity)),
      vlanConfig_(this, vlanConfig),
      stpStatus_(this, stpStatus) {
  handleInitialized();
}

VlanMembershipSm::~VlanMembershipSm() { evalVlanMembershipAll(true); }

void VlanMembershipSm::handleInitialized() {
  TRACE_ENTRY(" vlanId: ", vlanConfig()->vlanId());
  initializedIs(true);
  evalVlanMembershipAll(false);
}

void VlanMembershipSm::evalVlanMembershipAll(bool destroy) {
  TRACE_ENTRY("vlanId: ", vlanConfig()->vlanId(), " ", destroy);
  for (auto const& [intfId, isDesired] : stpStatus()->vlanMembershipDesired()) {
    evalVlanMembership(intfId, destroy);
  }
}

void VlanMembershipSm::evalVlanMembership(Quarn::IntfId intfId, bool destroy) {
  Bridging::VlanId const vid = vlanConfig()->vlanId();
  TRACE_ENTRY(" vlanId: ", vid, " intfId: ", intfId, " ", destroy);
  if (!destroy && stpStatus()->vlanMembershipDesired(intfId) &&
      vlanConfig()->intf().contains(intfId)) {
    stpStatus()->vlanMembershipIs(intfId)->vidsIs(vid, true);
    return;
  }
  auto const membership = stpStatus()->vlanMembership(intfId);
  if (!membership) return;
  membership->vidsDel(vid);
  if (membership->vids().empty()) stpStatus()->vlanMembershipDel(intfId);
}

}  // namespace Stp::VellocAgent
