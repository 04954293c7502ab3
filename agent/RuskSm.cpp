/*
 * Completes the boot stages by reacting to flags in RuskState. The create stage needs two flags,
 * the stage itself and topoConfigCreated, and ends when the second of them arrives. The update
 * stage also compares the configured topologies with the reported ones, on each event and on a
 * timer that repeats until they agree. The check runs from isUpdated for a topology to
 * isBlockedByOwner for a port that does not forward, which then asks the backup pairs or the
 * engine, and isKeptOut when the engine has no answer.
 */
#include "agent/RuskSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/BackupPortStates.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Introspection.h"
#include "platform/stp/Names.h"
#include "port-state/PortStateRule.h"

namespace Stp::VellocAgent {

using Bridging::Topology::PortState;
using Bridging::Topology::TopoConfig;
using Bridging::Topology::TopoPortConfig;
using Bridging::Topology::TopoStatus;

KEL_DEFINE_TYPE(RuskSm, KEL_OPERATIONS(handleInitialized, handleCreateTopoConfig,
                                       handleTopoConfigCreated, topoConfigCreateDone,
                                       handleValidateTopoConfig, handleTopoConfigUpdated,
                                       handleClock, verifyTopoConfigUpdated, topoConfigUpdateDone));

RuskSm::RuskSm(Kel::Ptr<RuskState> const& ruskState,
               Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
               Kel::Ptr<Bridging::Topology::Status> const& brTopoStatus,
               Kel::Ptr<Config const> const& stpConfig, Kel::Ptr<Status const> const& stpStatus,
               Kel::Ptr<Kel::Clock const> const& clock)
    : ruskState_(this, ruskState),
      brTopoConfig_(brTopoConfig),
      brTopoStatus_(brTopoStatus),
      stpConfig_(stpConfig),
      stpStatus_(stpStatus),
      clock_(this, clock) {
  // stpConfig and stpStatus are left out of the test because they may be none. Without one of the
  // other four the machine stays uninitialized, and its handlers return without doing anything.
  if (HAS_INPUTS(ruskState, brTopoConfig, brTopoStatus, clock)) handleInitialized();
}

void RuskSm::handleInitialized() {
  TRACE_ENTRY();
  // Parks the timer; verifyOrRetry gives it a real time when a check fails.
  clock_.timeMinIs(Kel::endOfTime);
  initializedIs(true);
}

// Covers a stage that begins after the topologies were written, which ends at once. If it begins
// before, handleTopoConfigCreated ends it later.
void RuskSm::handleCreateTopoConfig() {
  TRACE_ENTRY();
  if (!initialized() || !ruskState()->ruskInTopoConfigCreate()) return;
  if (!ruskState()->topoConfigCreated()) {
    TRACE(2, "Velloc config create is not done yet!");
    return;
  }
  topoConfigCreateDone();
}

void RuskSm::handleTopoConfigCreated() {
  TRACE_ENTRY();
  if (!initialized() || !ruskState()->ruskInTopoConfigCreate()) return;
  if (ruskState()->topoConfigCreated()) topoConfigCreateDone();
}

void RuskSm::topoConfigCreateDone() {
  TRACE_ENTRY();
  if (!initialized()) return;
  // The flag is lowered before the report, so the reaction to this change, and any later
  // topoConfigCreated event, finds no stage open and does not report it twice.
  ruskState()->ruskInTopoConfigCreateIs(false);
  reportComplete(topoConfigCreateStage);
}

void RuskSm::handleValidateTopoConfig() {
  TRACE_ENTRY();
  if (initialized() && ruskState()->ruskInTopoConfigUpdate()) verifyOrRetry();
}

void RuskSm::handleClock() {
  TRACE_ENTRY();
  if (initialized() && ruskState()->ruskInTopoConfigUpdate()) verifyOrRetry();
}

void RuskSm::handleTopoConfigUpdated() {
  TRACE_ENTRY();
  if (!initialized() || !ruskState()->ruskInTopoConfigUpdate()) return;
  // A failed check sets no timer here, as the one set when the stage began is still running.
  if (ruskState()->topoConfigUpdated()) verifyTopoConfigUpdated();
}

bool RuskSm::verifyTopoConfigUpdated() {
  TRACE_ENTRY();
  if (!initialized() || !ruskState()->topoConfigUpdated()) return false;

  // An update stage that the host begins early waits for the topologies to be written.
  if (!ruskState()->topoConfigCreated()) return false;
  // Goes by the reported topologies: one that is configured but not reported is not looked at, and
  // with none reported the stage completes.
  for (auto const& [name, status] : brTopoStatus()->topoStatus()) {
    if (!isUpdated(brTopoConfig()->topoConfig(name).get(), *status)) return false;
  }
  topoConfigUpdateDone();
  return true;
}

void RuskSm::topoConfigUpdateDone() {
  TRACE_ENTRY();
  if (!initialized()) return;
  // With the flag down, a late clock or update event does nothing.
  ruskState()->ruskInTopoConfigUpdateIs(false);
  reportComplete(topoConfigUpdateStage);
  clock_.timeMinIs(Kel::endOfTime);
}

bool RuskSm::isUpdated(TopoConfig const* config, TopoStatus const& status) const {
  if (!config) {
    TRACE(2, "Missing topoConfig for ", status.name());
    return false;
  }
  // Equal counts, together with an entry for each reported port, mean that both sides hold the
  // same ports. With Et1 and Et2 reported and Et1, Et2 and Et3 configured, the loop below would
  // pass, but this test fails.
  if (config->topoPortConfig().size() != status.topoPortStatus().size()) {
    TRACE(2, "Number of topoPortStatus and topoPortConfigs don't match ", " for topo ",
          status.name());
    return false;
  }
  for (auto const& [intf, portStatus] : status.topoPortStatus()) {
    auto const port = config->topoPortConfig(intf);
    if (!port) {
      TRACE(2, "Missing topoPortConfig for ", intf, " in topo ", status.name());
      return false;
    }
    if (port->state() != PortState::forwarding && !isBlockedByOwner(config->name(), *port)) {
      TRACE(2, "topoPortConfig for ", intf, " in state ", port->state());
      return false;
    }
  }
  return true;
}

bool RuskSm::isBlockedByOwner(Kel::String8 const& topology, TopoPortConfig const& port) const {
  if (!stpStatusSm()) return false;
  if (isBackupInstanceName(topology)) return isBlockedByPair(topology, port);
  auto const decision = stpStatusSm()->engineDecision(topology, port);
  // The engine's word comes first. Learning and discarding both count as blocked; if it says
  // forwarding, the entry has yet to catch up and the stage waits.
  if (decision) return *decision != PortState::forwarding;
  return isKeptOut(topology, port.intfId());
}

// A port that nobody owns, whose deciding tree is disabled, or that takes no part in that tree, has
// no word of the engine to wait for: it keeps the topology's default state until it takes part
// again. A tree that is not there at all may yet come.
bool RuskSm::isKeptOut(Kel::String8 const& topology, Quarn::IntfId const& intf) const {
  if (!stpConfig()) return false;
  Kel::String8 deciding;
  switch (stpStatusSm()->portOwner(topology, intf)) {
    case PortOwner::nobody:
      return true;
    case PortOwner::undecided:
      return false;
    case PortOwner::ordinary:
      deciding = topology;
      break;
    case PortOwner::secondary:
      // A secondary VLAN's ports follow its primary's tree, so that tree is the one to examine.
      deciding = stpStatusSm()->primaryOf(topology);
      break;
  }
  auto const instance = stpConfig()->stpiConfig(instanceNameToStpiName(deciding));
  auto const tree = instance ? instance->mstiConfig(deciding) : nullptr;
  // Also reached when the whole instance is missing; false keeps the stage waiting for the tree.
  if (!tree) return false;
  auto const port = tree->mstiPortConfig(intf.stringValue());
  return !tree->enabled() || !port || !port->enabled();
}

// A side of a pair counts as decided when a pair's status, named after its primary, names the
// other side active, as for a primary that waits for its pre-emption delay; or when the pairs that
// join it with others block it, and each of its pairs' statuses records what they decided.
bool RuskSm::isBlockedByPair(Kel::String8 const& topology, TopoPortConfig const& port) const {
  // Only a blocking entry will do here; one that is learning keeps the stage waiting.
  if (!stpConfig() || !stpStatus() || port.state() != PortState::blocking) return false;
  // A port held forwarding cannot count as blocked by its pair, so the stage waits for its entry
  // to forward.
  if (isHeldForwarding(port.intfId(), stpStatusSm()->portModeConfig())) return false;
  // A topology named without a valid VLAN, such as one left by an earlier run, has no pair.
  Bridging::VlanIdOrNone const vlan = findVlanId(topology, backupInstanceNamePrefix);
  auto const config = brTopoConfig()->topoConfig(topology);
  if (!vlan || !config) return false;
  Bridging::VlanId const vid = vlan.vlanId();
  JoinedPorts const joined(*stpConfig(), *config, vid, port.name());
  // Starts from the joint decision for this port and can only turn false in the loop, so one pair
  // whose status disagrees is enough to spoil it.
  bool isRecorded = joined.decision(port.name()) == PortState::blocking;
  bool isPaired = false;
  for (std::size_t at = 0; at < joined.pairs().size(); ++at) {
    BackupIntfConfig const& pair = *joined.pairs()[at];
    bool const isPrimary = pair.name() == port.name();
    if (!isPrimary && pair.backupIntfName() != port.name()) continue;
    isPaired = true;
    auto const status = statusOf(*stpStatus(), pair);
    if (!status) {
      // Goes on instead of returning, because the status of another pair may still name the other
      // side active and settle the matter.
      isRecorded = false;
      continue;
    }
    // With Et1 as primary and Et2 as backup on VLAN 10, a check of Et1 ends here once the status
    // has VLAN 10 active on Et2, whatever the joint decision says.
    if (isPrimary ? status->backupActiveVlan(vid) : status->primaryActiveVlan(vid)) return true;
    bool const primaryForwards = joined.decision(pair.name()) == PortState::forwarding;
    bool const backupForwards = joined.decision(pair.backupIntfName()) == PortState::forwarding;
    // Both sides must match the decision. If it blocks Et1 and lets Et2 forward, but the status
    // does not yet show VLAN 10 active on Et2, the pair is not recorded and the stage waits.
    isRecorded = isRecorded && status->primaryActiveVlan(vid) == primaryForwards &&
                 status->backupActiveVlan(vid) == backupForwards;
  }
  // A port that belongs to no pair is not blocked by one, even if the joint decision blocks it.
  return isPaired && isRecorded;
}

void RuskSm::verifyOrRetry() {
  if (verifyTopoConfigUpdated()) return;
  TRACE(2, "Velloc config init is not done yet!");
  // Each failure sets the next try, so the checks go on until one succeeds. With the default
  // retryTime of 1.0, a failure at second 100 is tried again at 101.
  clock_.timeMinIs(Kel::now() + retryTime());
}

void RuskSm::reportComplete(Kel::String8 const& stage) {
  // Agent::enlistForBootStages gives RuskState the helper before it creates this machine.
  KEL_ASSERT(ruskState()->bootStagesHelper());
  ruskState()->bootStagesHelper()->doStageComplete(stage);
}

}  // namespace Stp::VellocAgent
