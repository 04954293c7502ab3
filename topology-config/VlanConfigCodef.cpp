#include "topology-config/VlanConfigCodef.h"

#include "agent/common/Trace.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Introspection.h"
#include "topology-config/StpConfigSm.h"
#include "topology-config/VlanConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;

KEL_DEFINE_TYPE(VlanConfigInCollection);
KEL_DEFINE_TYPE(VlanConfigCodef,
                KEL_OPERATIONS(backlogSize, verifyBacklog, handleVlanConfigIn, handleInitialized),
                KEL_OPERATION(processBacklog, Kel::Seconds),
                KEL_OPERATION(handleVlanConfigIn, VlanId));

VlanConfigCodef::VlanConfigCodef(Kel::Ptr<Kel::Clock const> const& clock,
                                 Kel::Ptr<VlanConfigInCollection> const& backlog,
                                 StpConfigSm* stpConfigSm, Kel::Ptr<RuskState> const& ruskState)
    : CodefBase(clock),
      backlog_(this, backlog),
      stpConfigSm_(stpConfigSm),
      ruskState_(this, ruskState) {
  handleInitialized();
}

void VlanConfigCodef::handleInitialized() {
  TRACE_ENTRY();
  KEL_ASSERT(!initialized());
  initializedIs(true);
  handleVlanConfigIn();
}

void VlanConfigCodef::handleVlanConfigIn() {
  TRACE_ENTRY();
  for (auto const& [vid, isRecorded] : backlog()->vlanConfigIn()) handleVlanConfigIn(vid);
}

void VlanConfigCodef::handleVlanConfigIn(VlanId vid) {
  TRACE_ENTRY();
  if (!backlog()->vlanConfigIn(vid)) return;
  updatesSeenInc(1U);
  timeMinIs(Kel::now() + coalescingDelay);
}

U64 VlanConfigCodef::backlogSize() const {
  TRACE_ENTRY();
  return backlog()->vlanConfigIn().size();
}

U64 VlanConfigCodef::processBacklog(Kel::Seconds const& startTime) {
  TRACE(8, "virtual U64 Stp::VellocAgent::VlanConfigCodef::processBacklog(const Seconds&)");
  Kel::Seconds const deadline = startTime + backlogQuantum();
  U64 handled = 0;
  for (VlanId vid = bookmark(); !backlog()->vlanConfigIn().empty(); ++handled) {
    vid = nextVlan(vid);
    Kel::Seconds const now = Kel::now();
    if (handled > 0 ? now >= deadline : now > deadline) {
      TRACE(7, "Pausing backlog processing at vlan ", vid, handled > 0 ? "" : " - attr log full");
      bookmarkIs(vid);
      return handled;
    }
    doProcess(vid);
  }

  TRACE(7, "VlanConfigCodef done processing backlog");
  stpConfigSm()->doWithdrawUnownedVlanMembership();
  if (ruskState()->ruskInTopoConfigUpdate()) {
    TRACE(7, "VlanConfigCodef done processing backlog in RUSK");
    ruskState()->topoConfigUpdatedIs(true);
  }
  return handled;
}

// The first recorded VLAN at or above `from`, wrapping round. The backlog must not be empty.
VlanId VlanConfigCodef::nextVlan(VlanId from) const {
  auto const& recorded = backlog()->vlanConfigIn();
  auto const next = recorded.startAt(from);
  return next ? next->key : recorded.begin()->key;
}

void VlanConfigCodef::doProcess(VlanId vid) {
  TRACE(8, "backlog processing vlan ", vid);
  // Taken off first, so that a VLAN whose own mapping asks for another pass, as a waiting primary
  // that gets its room does for its secondaries, stays in the backlog.
  backlog()->vlanConfigInDel(vid);
  if (auto const machine = stpConfigSm()->vlanConfigSm(vid)) {
    machine->doProc();
  } else {
    TRACE(7, "No VlanConfigSm found for ", vid);
  }
}

void VlanConfigCodef::verifyBacklog() {
  TRACE_ENTRY();
  if (!ruskState()->ruskInTopoConfigUpdate()) return;
  if (backlogSize() == 0) ruskState()->topoConfigUpdatedIs(true);
}

}  // namespace Stp::VellocAgent
