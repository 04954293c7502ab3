/*
 * Turns the configuration of one primary/backup pair into port decisions in the backup topologies.
 * A change to a single VLAN is decided at once in that VLAN's topology. A change to the whole
 * pair, or its clean-up, goes through doDecide, which may have to wait for a larger change of
 * pairs to end and then covers all backup topologies. The port states themselves are worked out
 * and written by decideBackupPorts; this machine supplies the sides, the pairs that count as
 * changed and the owner's current port modes and delays.
 */
#include "backup/BackupIntfConfigSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/BackupPortStates.h"
#include "backup/BrTopologyConfigSm.h"
#include "backup/PairChanges.h"
#include "backup/TopologyConfigSm.h"
#include "platform/kel/Introspection.h"
#include "topology-config/StpConfigSm.h"
#include "topology-status/BrTopologyStatusConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;

namespace {

using Sides = Kel::ShortList<Kel::String8, 4>;

// Port writes that this machine causes are traced under this label, those of doCleanUp included.
Kel::String8 const traceLabel = "BackupIntfConfigSm::handleBackupPreferredVlans";

// The machine outlives a change of mode that is made while its owner is not ready.
bool isBackupMode(StpConfigSm const& owner) { return owner.forceProtocolVersion() == backup_; }

PortModeConfig const* portModesOf(StpConfigSm const& owner) {
  return owner.brTopoStatusConfigSm()->portModeConfig().get();
}

// Null if the owner has no topology machines or none for this topology. The decision then treats
// no port as waiting.
TopologyConfigSm const* delaysOf(StpConfigSm const& owner, Kel::String8 const& topoName) {
  BrTopologyConfigSm const* const topologies = owner.brTopoConfigSm();
  return topologies ? topologies->topologyConfigSm(topoName).get() : nullptr;
}

// The ports that pairs join with the sides are decided with them.
void decide(StpConfigSm const& owner, Bridging::Topology::TopoConfig const& topo, VlanId vid,
            Sides const& sides, PairChange const& changed) {
  PortModeConfig const* const portModes = portModesOf(owner);
  TopologyConfigSm const* const delays = delaysOf(owner, topo.name());
  for (std::size_t at = 0; at < sides.size(); ++at) {
    decideBackupPorts(*owner.stpConfig(), owner.stpStatus(), topo, vid, sides[at], portModes,
                      traceLabel, delays, &changed);
  }
}

// Only the backup topologies: the trees of the mode before stay, and may be needed again while
// the owner is not ready, and any other topology keeps the state that a start would give it. An
// interface that port mode 1 holds forwarding forwards already, wherever it comes from.
void decideEverywhere(StpConfigSm const& owner, Sides const& sides, PairChange const& changed) {
  // The decision ranks a returned port below one that went on forwarding. A held port is therefore
  // left out of the returned ones: if it forwards now, it keeps the full rank.
  PairChange change;
  change.pairs = changed.pairs;
  PortModeConfig const* const portModes = portModesOf(owner);
  for (std::size_t at = 0; at < changed.returned.size(); ++at) {
    Kel::String8 const& intfName = changed.returned[at];
    bool const isHeld =
        portModes && portModes->portMode(intfName) == PortModeConfig::alwaysForwarding;
    if (!isHeld) change.returned.push(intfName);
  }
  for (auto const& [topoName, topo] : owner.brTopoConfig()->topoConfig()) {
    // "Bkup12" gives VLAN 12 and is decided; a name such as "Vl12" lacks the prefix and is passed
    // over.
    if (auto const vlan = findVlanId(topoName, backupInstanceNamePrefix)) {
      decide(owner, *topo, vlan.vlanId(), sides, change);
    }
  }
}

}  // namespace

KEL_DEFINE_TYPE(BackupIntfConfigSm,
                KEL_OPERATIONS(handleInitialized, handleBackupPreferredVlans, doCleanUp),
                KEL_OPERATION(handleBackupPreferredVlans, VlanId));

BackupIntfConfigSm::BackupIntfConfigSm(Kel::Activity activity, Kel::String8 name,
                                       Kel::Ptr<BackupIntfConfig> const& backupIntfConfig,
                                       Kel::Ptr<BackupIntfStatus> backupIntfStatus,
                                       StpConfigSm* stpConfigSm)
    : StateMachine(std::move(activity)),
      name_(std::move(name)),
      backupIntfConfig_(this, backupIntfConfig),
      backupIntfStatus_(std::move(backupIntfStatus)),
      stpConfigSm_(stpConfigSm) {
  // The first decision is made during construction and reads the owner, so stpConfigSm_ must be
  // set by then.
  handleInitialized();
}

void BackupIntfConfigSm::handleInitialized() {
  TRACE_ENTRY();
  initializedIs(true);
  handleBackupPreferredVlans();
}

void BackupIntfConfigSm::handleBackupPreferredVlans() {
  TRACE_ENTRY();
  if (!initialized() || !inBackupMode()) return;
  // The decision visits existing topologies only. Without this clearing, a VLAN whose topology is
  // gone would stay listed as active.
  backupIntfStatus()->primaryActiveVlanDelAll();
  backupIntfStatus()->backupActiveVlanDelAll();
  // The primary is enough here: while the pair is in force, the decision reaches the backup
  // through it, even where the primary has no port in the topology.
  doDecide({backupIntfConfig()->name()});
}

void BackupIntfConfigSm::handleBackupPreferredVlans(VlanId vid) {
  TRACE_ENTRY();
  if (!initialized() || !inBackupMode()) return;
  Kel::Name const topoName = backupInstanceName(vid);
  auto const topo = stpConfigSm_->brTopoConfig()->topoConfig(topoName);
  TRACE(2, traceLabel, " primary ", primary(), " backup ", backup(), " topo ", topoName, " vlan ",
        vid, topo ? "updating states" : " no active topology");
  // Only this pair counts as changed, so its two ports are decided without delay, while other
  // ports joined to them may still be waiting. With no topology for the VLAN, neither side can be
  // active in it.
  if (topo) {
    PairChange change;
    change.pairs.push(backupIntfConfig());
    Sides sides;
    sides.push(backupIntfConfig()->name());
    decide(*stpConfigSm_, *topo, vid, sides, change);
  } else {
    backupIntfStatus()->primaryActiveVlanDel(vid);
    backupIntfStatus()->backupActiveVlanDel(vid);
  }
}

// The pair is no longer in force, so each side is decided by the pairs that it still has.
void BackupIntfConfigSm::doCleanUp() {
  TRACE_ENTRY();
  if (!inBackupMode()) return;
  TRACE(2, "BackupIntfConfigSm::doCleanUp primary ", primary(), " backup ", backup());
  // Both sides are named because the dissolved pair no longer joins them, so a decision that
  // starts from one need not reach the other.
  doDecide({backupIntfConfig()->name(), backupIntfConfig()->backupIntfName()});
}

void BackupIntfConfigSm::doDecide(std::initializer_list<Kel::String8> sides) {
  Sides each;
  for (Kel::String8 const& side : sides) each.push(side);
  // The decision may run after this call has returned. It therefore captures the owner and a copy
  // of the sides, and nothing of this machine, which may be gone by then.
  Kel::Ptr<StpConfigSm> const owner = stpConfigSm_;
  auto const decision = [owner, each](PairChange const& change) {
    // Checked when the decision runs, not when it is made: the owner may have been marked for
    // deletion or have changed its mode in between.
    if (!owner->isMarkedForDeletion() && isBackupMode(*owner)) {
      decideEverywhere(*owner, each, change);
    }
  };
  // A held decision gets its PairChange from whoever ends the hold. Otherwise it runs now, with
  // this pair as the only change and no returned interfaces.
  if (isDecisionHeld(decision, backupIntfConfig())) return;
  PairChange change;
  change.pairs.push(backupIntfConfig());
  decision(change);
}

bool BackupIntfConfigSm::inBackupMode() const { return isBackupMode(*stpConfigSm_); }

}  // namespace Stp::VellocAgent
