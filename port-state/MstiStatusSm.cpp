/*
 * Decides for each port whether this machine should have a port machine on it, and makes, replaces
 * or removes that machine. Changes of the status and of the topology's entries end in the keyed
 * handleMstiPortStatusSm, which looks up both sides afresh, so it does not matter which of them
 * arrives first. A changed switchport mode can also move a port to the topology's other machine,
 * found through partner(). Whenever a port is given up, doRetire checks whether the other machine
 * has it already, and only otherwise hands it back.
 */
#include "port-state/MstiStatusSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"
#include "port-state/MstiPortStatusSm.h"
#include "port-state/StpStatusSm.h"

namespace Stp::VellocAgent {

using Bridging::Topology::TopoConfig;
using Bridging::Topology::TopoPortConfig;

KEL_DEFINE_TYPE(MstiStatusSm,
                KEL_OPERATIONS(handleInitialized, handleMstiPortStatusSm, handleTopoPortStatusSm,
                               handleSwitchportMode, doPrepareToDie),
                KEL_OPERATION(handleMstiPortStatusSm, Kel::String8),
                KEL_OPERATION(handleTopoPortStatusSm, Quarn::IntfId),
                KEL_OPERATION(handleSwitchportMode, Quarn::IntfId));

MstiStatusSm::MstiStatusSm(Kel::String8 name, Kel::Ptr<MstiStatus const> mstiStatus,
                           Kel::Ptr<TopoConfig> topoConfig,
                           Kel::Ptr<SwitchIntfData const> switchIntfData, bool handleTrunkIntfs,
                           StpStatusSm* stpStatusSm)
    : name_(std::move(name)),
      mstiStatus_(this, std::move(mstiStatus)),
      topoConfig_(this, std::move(topoConfig)),
      switchIntfData_(this, std::move(switchIntfData)),
      handleTrunkIntfs_(handleTrunkIntfs),
      stpStatusSm_(stpStatusSm) {
  handleInitialized();
}

void MstiStatusSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  // A topology whose name is not a PVST instance name can only have an ordinary machine.
  if (!isPvstInstanceName(name())) KEL_ASSERT(handleTrunkIntfs());
  if (handleTrunkIntfs()) {
    KEL_ASSERT(switchIntfData() == 0);  // NOLINT(modernize-use-nullptr)
  } else {
    KEL_ASSERT(switchIntfData() != 0);  // NOLINT(modernize-use-nullptr)
  }
  handleMstiPortStatusSm();
}

void MstiStatusSm::handleMstiPortStatusSm() {
  TRACE_ENTRY();
  if (!initialized()) return;
  TRACE(2, "MstiStatusSm::handleMstiPortStatusSm(init): ", name());
  for (auto const& [intfName, portStatus] : mstiStatus()->mstiPortStatus()) {
    TRACE(2, "MstiStatusSm::handleMstiPortStatusSm(init): ", name(), " handling ", intfName);
    handleMstiPortStatusSm(intfName);
  }
}

void MstiStatusSm::handleMstiPortStatusSm(Kel::String8 intfName) {
  TRACE_ENTRY(" name:", intfName);
  if (!initialized()) return;
  Quarn::IntfId const intfId(intfName);
  auto const portStatus = mstiStatus()->mstiPortStatus(intfName);
  auto const portConfig = topoConfig()->topoPortConfig(intfId);
  // The port needs a status, an entry and this machine as its owner. Losing any one of them leads
  // to the teardown below, which does nothing for a port that was not followed.
  if (portStatus && portConfig && isEligible(intfId)) {
    doFollowPort(intfName, portStatus, portConfig);
  } else {
    doTearDownPort(intfName);
  }
}

void MstiStatusSm::handleTopoPortStatusSm() {
  TRACE_ENTRY();
  handleMstiPortStatusSm();
}

void MstiStatusSm::handleTopoPortStatusSm(Quarn::IntfId intfId) {
  TRACE_ENTRY(" intfId:", intfId);
  handleMstiPortStatusSm(intfId.stringValue());
}

void MstiStatusSm::handleSwitchportMode() {
  // An ordinary machine has no switchIntfData, so this form does nothing there; the keyed form
  // below works for both kinds.
  if (!initialized() || !switchIntfData()) return;
  for (auto const& [intfId, mode] : switchIntfData()->switchportMode()) {
    handleSwitchportMode(intfId);
  }
}

void MstiStatusSm::handleSwitchportMode(Quarn::IntfId intfId) {
  TRACE_ENTRY(" intfId=", intfId);
  Kel::String8 const& intfName = intfId.stringValue();
  if (isEligible(intfId)) {
    handleMstiPortStatusSm(intfName);
    return;
  }
  // A port that this machine does not follow is not its to pass on.
  if (!mstiPortStatusSm(intfName)) return;

  // The new owner comes first, so that the port goes straight from one state to the other.
  auto const newOwner = partner();
  // The partner checks eligibility, status and entry for itself and may decline the port. The
  // teardown below then finds no port machine there and hands the port back.
  if (newOwner) newOwner->handleMstiPortStatusSm(intfName);
  doTearDownPort(intfName, newOwner.get());
}

void MstiStatusSm::doPrepareToDie() {
  TRACE_ENTRY();
  doHandOverTo(nullptr);
}

void MstiStatusSm::doHandOverTo(MstiStatusSm const* successor) {
  KEL_ASSERT(initialized());
  auto const other = partner();
  for (auto const& [intfName, portSm] : mstiPortStatusSm()) {
    // The successor's port machine has written the entry already, so handing the port back here
    // would overwrite that state. With a null successor every port goes through doRetire instead.
    if (successor && successor->mstiPortStatusSm(intfName)) {
      mstiPortStatusSmDel(intfName);
      continue;
    }
    TRACE(2, "MstiStatusSm::doPrepareToDie: ", name(), " shutting down sm for ", intfName);
    doRetire(*portSm, other.get());
  }
}

bool MstiStatusSm::isEligible(Quarn::IntfId const& intfId) const {
  // portOwner names one owner per port, so the two kinds of machine cannot both find the port
  // eligible. For a port that belongs to nobody or is undecided, neither does.
  return stpStatusSm()->portOwner(name(), intfId) ==
         (handleTrunkIntfs() ? PortOwner::ordinary : PortOwner::secondary);
}

Kel::Ptr<MstiStatusSm> MstiStatusSm::partner() const {
  // Both machines go by the same topology name but sit in separate maps of StpStatusSm, so each
  // looks itself up in the other's map.
  if (handleTrunkIntfs()) return stpStatusSm()->secondaryMstiStatusSm(name());
  auto primarySm = stpStatusSm()->mstiStatusSm(name());
  KEL_ASSERT(primarySm != this);
  return primarySm;
}

void MstiStatusSm::doFollowPort(Kel::String8 const& intfName,
                                Kel::Ptr<MstiPortStatus const> const& mstiPortStatus,
                                Kel::Ptr<TopoPortConfig> const& topoPortConfig) {
  TRACE(2, "MstiStatusSm::handleMstiPortStatusSm: ", name(), " creating sm for ", intfName);

  // A machine on an entry that has been replaced would freeze the port in its last state.
  if (auto const* const old = mstiPortStatusSm().find(intfName)) {
    // With the same status and the same entry the existing port machine stays, as its own reactor
    // brings it later changes. If either differs it is dropped without doPrepareToDie, so the
    // entry keeps its state until the replacement writes it, with no default state in between.
    if (mstiPortStatus == (*old)->mstiPortStatus() && topoPortConfig == (*old)->topoPortConfig()) {
      return;
    }
    mstiPortStatusSmDel(intfName);
  }
  // A machine follows one of the topology's entries: the first makes room for as many as those.
  if (mstiPortStatusSm().empty()) mstiPortStatusSmReserve(topoConfig()->topoPortConfig().size());
  // The port machine writes the entry's state and flush counter while it is being constructed,
  // thus before it is in the map.
  mstiPortStatusSm_.put(
      intfName,
      Kel::make<MstiPortStatusSm>(Kel::noActivity, intfName, mstiPortStatus, topoPortConfig, this));
}

void MstiStatusSm::doTearDownPort(Kel::String8 const& intfName) {
  // Checking first spares the partner lookup for ports that are not followed.
  if (mstiPortStatusSm(intfName)) doTearDownPort(intfName, partner().get());
}

void MstiStatusSm::doTearDownPort(Kel::String8 const& intfName, MstiStatusSm const* other) {
  auto const portSm = mstiPortStatusSm(intfName);
  if (!portSm) return;
  TRACE(2, "MstiStatusSm::handleMstiPortStatusSm: ", name(), " tearing down sm for ", intfName);
  doRetire(*portSm, other);
}

// A port that the partner has taken over keeps the state that the partner gave it.
void MstiStatusSm::doRetire(MstiPortStatusSm& portSm, MstiStatusSm const* other) {
  // This looks at the partner's port machines, not at who ought to own the port: a partner that is
  // the rightful owner but has no machine on the port yet does not stop the hand-back.
  if (other && other->mstiPortStatusSm(portSm.name())) {
    TRACE(2, "MstiStatusSm::handleMstiPortStatusSm: ", name(), " skipping doPrepareToDie for ",
          portSm.name());
  } else {
    portSm.doPrepareToDie();
  }
  mstiPortStatusSmDel(portSm.name());
}

}  // namespace Stp::VellocAgent
