// The machine's start, the mirrors of its inputs, and the acknowledgement.

#include "port-state/StpStatusSm.h"

#include "agent/common/Trace.h"
#include "platform/kel/Introspection.h"
#include "port-state/MstiStatusSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(StpStatusSm,
                KEL_OPERATIONS(handleInitialized, handleMstiStatusSm, handlePortModeConfig,
                               handleStableCounter, handleStableCounterSyncer),
                KEL_OPERATION(handleMstiStatusSm, Kel::String8),
                KEL_OPERATION(syncMstiStatusSm, Kel::String8, Kel::String8),
                KEL_OPERATION(handlePortModeConfig, Kel::String8),
                KEL_OPERATION(handleStableCounterSyncer, Kel::String8));

StpStatusSm::StpStatusSm(Kel::Activity activity, Kel::Ptr<Status> const& stpStatus,
                         Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
                         Kel::Ptr<Bridging::Config const> const& brConfig,
                         Kel::Ptr<PrivateVlanData const> const& privateVlanData)
    : DeferredStateMachine(std::move(activity)),
      stpStatus_(this, stpStatus),
      brTopoConfig_(this, brTopoConfig),
      brConfig_(this, brConfig),
      privateVlanData_(this, privateVlanData) {
  // Without all four inputs the two mirrors below are not filled here.
  if (!HAS_INPUTS(stpStatus, brTopoConfig, brConfig, privateVlanData)) return;
  stpiStatusSync(stpStatus->stpiStatus());
  switchIntfConfigSync(brConfig->switchIntfConfig());
}

void StpStatusSm::handleInitialized() {
  TRACE(8, "void Stp::VellocAgent::StpStatusSm::handleInitialized()");
  // The watch has no notifier until now, so modes entered during construction do not call back
  // through it. The full sync comes after.
  switchportModes_.notifierIs(switchIntfDataIs());
  handleMstiStatusSm();
  // Follows the sync of the machines, because it writes just the entries that no port machine has
  // taken.
  doSyncUnfollowedPorts();
  handleStableCounter();  // Last, for it tells the engine that its states have been written.
}

void StpStatusSm::KelStpiStatus::handleStpiMstiStatus() {
  TRACE_ENTRY(" ", notifier()->name());
  for (auto const& [topology, status] : notifier()->mstiStatus()) {
    owner().doReport(*this, topology, status);
  }
  // Collected first, because doWithdraw removes entries from the very map that this loop walks. If
  // reports held A and B and the instance now has B and C, the loop above enters C and this one
  // picks out A.
  std::vector<Kel::String8> withdrawn;
  for (auto const& [topology, status] : reports) {
    if (!notifier()->mstiStatus(topology)) withdrawn.push_back(topology);
  }
  for (Kel::String8 const& topology : withdrawn) owner().doWithdraw(*this, topology);
}

void StpStatusSm::KelStpiStatus::handleStpiMstiStatus(Kel::String8 topology) {
  auto const status = notifier()->mstiStatus(topology);
  TRACE(8, "StpStatusSm::KelStpiStatus::handleStpiMstiStatus ", topology, " is ",
        status ? "created" : "deleted");
  if (status) {
    owner().doReport(*this, topology, status);
  } else {
    owner().doWithdraw(*this, topology);
  }
}

void StpStatusSm::KelStpiStatus::handleDel() {
  TRACE_ENTRY(" ", notifier()->name());
  std::vector<Kel::String8> withdrawn;
  // Goes by what was recorded in reports, not by what the instance holds now, so that each
  // topology entered for it is withdrawn.
  for (auto const& [topology, status] : reports) withdrawn.push_back(topology);
  for (Kel::String8 const& topology : withdrawn) owner().doWithdraw(*this, topology);
}

void StpStatusSm::doReport(KelStpiStatus& instance, Kel::String8 const& topology,
                           Kel::Ptr<MstiStatus const> const& status) {
  // An unchanged report stops here and does not move the instance ahead of the others.
  if (!instance.reports.assign(topology, status)) return;
  Kel::Name const name = instance.notifier()->name();
  std::vector<Kel::Name> reporters = reporters_.valueOf(topology);
  // Erasing before appending keeps each name in the list once, with the latest reporter last. If a
  // reports anew while the list is a, b, it becomes b, a and the status from a holds.
  std::erase(reporters, name);
  reporters.push_back(name);
  reporters_.assign(topology, std::move(reporters));
  mstiStatusIs(topology, status);
}

// The report that stood before the withdrawn one takes its place.
void StpStatusSm::doWithdraw(KelStpiStatus& instance, Kel::String8 const& topology) {
  if (!instance.reports.take(topology)) return;
  Kel::Name const name = instance.notifier()->name();
  std::vector<Kel::Name> reporters = reporters_.valueOf(topology);
  // Only the last reporter's status is in force. With the list a, b, a withdrawal by b brings back
  // the status from a, while a withdrawal by a leaves mstiStatus untouched.
  bool const wasHeld = !reporters.empty() && reporters.back() == name;
  std::erase(reporters, name);
  if (reporters.empty()) {
    reporters_.take(topology);
    // Nobody reports the topology any longer, so it goes from both maps.
    mstiStatusDel(topology);
    return;
  }
  Kel::Name const holder = reporters.back();
  reporters_.assign(topology, std::move(reporters));
  // Relies on every name in reporters_ being a mirrored instance whose reports still hold the
  // topology. doReport and doWithdraw change both maps together to keep that so, and handleDel
  // withdraws all that a dropped instance reported.
  if (wasHeld) mstiStatusIs(topology, stpiStatus().valueOf(holder)->reports.valueOf(topology));
}

void StpStatusSm::KelSwitchIntfConfig::handleSwitchportConfigChange() {
  // The attribute also carries the native VLAN, which is not passed on; a change of that alone
  // enters the same mode again.
  owner().switchIntfDataIs()->switchportModeIs(
      notifier()->intfId(), notifier()->switchportModeAndNativeVlan().switchportMode);
}

void StpStatusSm::KelSwitchIntfConfig::handleDel() {
  owner().switchIntfDataIs()->switchportModeDel(notifier()->intfId());
}

void StpStatusSm::handleStableCounter() {
  TRACE_ENTRY();
  // While the engine has no syncer under this agent's name there is nothing to acknowledge to. The
  // syncer handlers below make up for it when one appears.
  if (auto const syncer = stpStatus()->stableCounterSyncer(stableCounterSyncerName())) {
    // Copies the counter's current value, so several steps may be acknowledged at once: after 5, 6
    // and 7, a single call at 7 is enough.
    syncer->stableCounterSyncedIs(stpStatus()->stableCounter());
  }
}

void StpStatusSm::handleStableCounterSyncer() {
  TRACE_ENTRY();
  handleStableCounter();
}

void StpStatusSm::handleStableCounterSyncer(Kel::String8 name) {
  TRACE(8, "StpStatusSm::handleStableCounterSyncer(", name, ")");
  // Syncers under other names do not concern this machine.
  if (name == stableCounterSyncerName()) handleStableCounter();
}

}  // namespace Stp::VellocAgent
