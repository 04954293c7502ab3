/*
 * Carries what the engine says about one port into that port's topology entry. The handlers read
 * the status anew on each call instead of taking a value from the event, so a repeated call just
 * writes the current value again. The state passes through doSyncPortState, with port modes
 * fetched through the two owning machines, while the flush counter is copied as it is.
 */
#include "port-state/MstiPortStatusSm.h"

#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"
#include "port-state/MstiStatusSm.h"
#include "port-state/PortStateRule.h"
#include "port-state/StpStatusSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(MstiPortStatusSm,
                KEL_OPERATIONS(handleInitialized, handleState, handleFdbFlush, doPrepareToDie));

MstiPortStatusSm::MstiPortStatusSm(Kel::Activity activity, Kel::String8 name,
                                   Kel::Ptr<MstiPortStatus const> mstiPortStatus,
                                   Kel::Ptr<Bridging::Topology::TopoPortConfig> topoPortConfig,
                                   MstiStatusSm* mstiStatusSm)
    : StateMachine(std::move(activity)),
      mstiPortStatus_(this, std::move(mstiPortStatus)),
      topoPortConfig_(std::move(topoPortConfig)) {
  // Has to precede handleInitialized, whose first state write reaches the port modes through the
  // owner.
  ownerMachineIs(mstiStatusSm);
  KEL_ASSERT(name == this->name());
  handleInitialized();
}

MstiStatusSm* MstiPortStatusSm::mstiStatusSm() const {
  return static_cast<MstiStatusSm*>(ownerMachine());
}

void MstiPortStatusSm::handleInitialized() {
  TRACE_ENTRY();
  // Set before the two handlers are called, for they write nothing while it is false.
  initializedIs(true);
  handleState();
  handleFdbFlush();
}

void MstiPortStatusSm::handleState() {
  TRACE_ENTRY();
  if (initialized()) doSyncWith(mstiPortStatus());
}

void MstiPortStatusSm::handleFdbFlush() {
  if (!initialized()) return;
  U32 const counter = mstiPortStatus()->fdbFlush();
  TRACE(2, "MstiPortStatusSm::handleFdbFlush: Updating flush for port ", name(), " to ", counter);
  topoPortConfig()->fdbFlushIs(counter);
}

void MstiPortStatusSm::doPrepareToDie() {
  TRACE_ENTRY();
  KEL_ASSERT(initialized());
  // The null status stands for a port that the engine does not report. A port that is held
  // forwarding still gets forwarding here.
  doSyncWith(nullptr);
}

void MstiPortStatusSm::doSyncWith(MstiPortStatus const* status) {
  doSyncPortState(*topoPortConfig_, status, mstiStatusSm()->stpStatusSm()->portModeConfig());
}

}  // namespace Stp::VellocAgent
