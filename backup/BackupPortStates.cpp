/*
 * Decides which ports of primary/backup pairs forward in one topology, and writes the outcome to
 * the port entries and to the status of the pairs. decideBackupPorts is the way in for a changed
 * interface: it builds a JoinedPorts, whose constructor collects the ports linked by pairs and
 * decides them, and then calls write. The decision reads the present port states, so it has to be
 * complete before the first write. An interface that port mode holds forwarding gets that state
 * whatever was decided, while the status records the decision itself.
 * setPrimaryAndBackupPortStates handles a single pair whose states the caller has already chosen.
 */
#include "backup/BackupPortStates.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/TopologyConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::Topology::PortState;
using Bridging::Topology::TopoPortConfig;

namespace {

// The VLAN leaves one set before it enters the other, so that it is never seen in both.
void recordActiveSide(BackupIntfStatus& status, Bridging::VlanId vid, bool primaryForwards,
                      bool backupForwards) {
  if (primaryForwards) {
    status.backupActiveVlanDel(vid);
    status.primaryActiveVlanIs(vid, true);
  } else if (backupForwards) {
    status.primaryActiveVlanDel(vid);
    status.backupActiveVlanIs(vid, true);
  } else {
    status.primaryActiveVlanDel(vid);
    status.backupActiveVlanDel(vid);
  }
}

// Replaces the decided state with forwarding if port mode holds the interface. Without port modes,
// no port is held.
PortState heldState(TopoPortConfig const& port, PortState state, PortModeConfig const* modes) {
  bool const isHeld = modes && modes->portMode(port.name()) == PortModeConfig::alwaysForwarding;
  return isHeld ? PortState::forwarding : state;
}

template <class List, class Value>
bool isAmong(List const& list, Value const& value) {
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (list[at] == value) return true;
  }
  return false;
}

bool hasPair(Pairs const& pairs, BackupIntfConfig const* pair) {
  for (std::size_t at = 0; at < pairs.size(); ++at) {
    if (pairs[at].get() == pair) return true;
  }
  return false;
}

bool isSideOfAny(Pairs const& pairs, Kel::String8 const& intfName) {
  for (std::size_t at = 0; at < pairs.size(); ++at) {
    if (pairs[at]->name() == intfName || pairs[at]->backupIntfName() == intfName) return true;
  }
  return false;
}

// The side must be one of the pair's two names; any other name yields the primary.
Kel::String8 const& partnerOf(BackupIntfConfig const& pair, Kel::String8 const& side) {
  return pair.name() == side ? pair.backupIntfName() : pair.name();
}

Kel::Ptr<TopoPortConfig> entryOf(Bridging::Topology::TopoConfig const& topology,
                                 Kel::String8 const& intfName) {
  return topology.topoPortConfig().valueOf(Quarn::IntfId(intfName));
}

void recordNeither(Status* stpStatus, BackupIntfConfig const& pair, Bridging::VlanId vid) {
  if (!stpStatus) return;
  if (auto const status = statusOf(*stpStatus, pair)) recordActiveSide(*status, vid, false, false);
}

}  // namespace

void topoPrimaryAndBackupStates(Kel::Ptr<BackupIntfConfig const> const& pair,
                                Kel::String8 const& topoName, PortState& primaryState,
                                PortState& backupState) {
  topoPrimaryAndBackupStates(*pair, backupInstanceNameToVlanId(topoName), primaryState,
                             backupState);
}

// If VLAN 12 is among the VLANs that prefer the backup, the primary blocks and the backup
// forwards; otherwise it is the other way round. One side forwards in either case.
void topoPrimaryAndBackupStates(BackupIntfConfig const& pair, Bridging::VlanId vid,
                                PortState& primaryState, PortState& backupState) {
  bool const prefersBackup = pair.backupPreferredVlans(vid);
  primaryState = prefersBackup ? PortState::blocking : PortState::forwarding;
  backupState = prefersBackup ? PortState::forwarding : PortState::blocking;
}

void updateTopoPortConfigState(Kel::Ptr<TopoPortConfig> const& port, PortState state,
                               Kel::String8 const& caller, Kel::String8 const& topoName) {
  // Read before the new state is written, since only a step from forwarding to blocking raises the
  // flush count. Writing blocking to a port that blocks already flushes nothing.
  bool const wasForwarding = port->state() == PortState::forwarding;
  port->stateIs(state);
  if (!wasForwarding || state != PortState::blocking) return;
  port->fdbFlushInc(1U);
  TRACE(2, caller, " fdbFlush ", topoName, ":", port->intfId());
}

void setPrimaryAndBackupPortStates(Kel::Ptr<TopoPortConfig> const& primary,
                                   Kel::Ptr<TopoPortConfig> const& backup, PortState primaryState,
                                   PortState backupState, Kel::Ptr<BackupIntfStatus> const& status,
                                   Bridging::VlanIdOrNone vlanIdOrNone, Kel::String8 const& caller,
                                   Kel::String8 const& topoName, PortModeConfig const* portModes) {
  // A port whose partner is absent forwards, even if the caller chose blocking for it: with
  // blocking for the primary, forwarding for the backup and no backup entry, the primary forwards.
  // Only a request for both to block keeps a lone port blocked.
  bool const bothBlock = primaryState == PortState::blocking && backupState == PortState::blocking;
  PortState const loneState = bothBlock ? PortState::blocking : PortState::forwarding;

  if (primary && backup) {
    updateTopoPortConfigState(primary, heldState(*primary, primaryState, portModes), caller,
                              topoName);
    updateTopoPortConfigState(backup, heldState(*backup, backupState, portModes), caller, topoName);
    TRACE(2, caller, " primary ", primary->intfId(), " ", primaryState, " backup ",
          backup->intfId(), " ", backupState, " topo ", topoName);
  } else if (primary) {
    // The parameter is overwritten too, because the status below is recorded from it.
    primaryState = loneState;
    primary->stateIs(heldState(*primary, loneState, portModes));
    TRACE(2, caller, " primary ", primary->intfId(), " backup None topo ", topoName);
  } else if (backup) {
    backupState = loneState;
    backup->stateIs(heldState(*backup, loneState, portModes));
    TRACE(2, caller, " primary None backup ", backup->intfId(), " topo ", topoName);
  }

  if (!status) return;
  // A caller that passes a status must also pass a VLAN.
  KEL_ASSERT(vlanIdOrNone.value() != 0);
  // An absent port is not recorded as active, whatever state was asked for it.
  recordActiveSide(*status, vlanIdOrNone.vlanId(), primary && primaryState == PortState::forwarding,
                   backup && backupState == PortState::forwarding);
}

Kel::Ptr<BackupIntfConfig const> getBackupIntfConfig(Kel::Ptr<Config const> const& stpConfig,
                                                     Kel::String8 const& intfName) {
  // The role of primary goes first: an interface that is the primary of one pair and the backup of
  // another yields the pair that it leads.
  if (auto pair = stpConfig->backupIntfConfig(intfName)) return pair;
  return pairOfBackup(*stpConfig, intfName);
}

Kel::Ptr<BackupIntfConfig const> pairOfBackup(Config const& stpConfig,
                                              Kel::String8 const& intfName) {
  if (auto const pair = stpConfig.backupToBackupIntfConfig(intfName)) {
    // The entry under the backup can lag behind. It counts only if the same pair is still
    // configured under its primary and still names this backup; otherwise the pairs are searched.
    bool const isInForce = stpConfig.backupIntfConfig(pair->name()) == pair;
    if (isInForce && pair->backupIntfName() == intfName) return pair;
  }
  for (auto const& [primary, pair] : stpConfig.backupIntfConfig()) {
    if (pair->backupIntfName() == intfName) return pair;
  }
  return nullptr;
}

// A pair whose backup is its own primary is no pair; the merge keeps such an entry out.
void pairsOf(Config const& stpConfig, Kel::String8 const& intfName, Pairs& pairs) {
  // Appends to the list without clearing it. With the pairs A/B and C/B, written primary first, B
  // yields both and A only the first.
  auto const own = stpConfig.backupIntfConfig().valueOf(intfName);
  if (own && own->backupIntfName() != intfName) pairs.push(own);
  for (auto const& [primary, pair] : stpConfig.backupIntfConfig()) {
    if (pair->backupIntfName() == intfName && pair->name() != intfName) pairs.push(pair);
  }
}

JoinedPorts::JoinedPorts(Config const& stpConfig, Bridging::Topology::TopoConfig const& topology,
                         Bridging::VlanId vid, Kel::String8 const& intfName,
                         TopologyConfigSm const* delays, PairChange const* change)
    : topology_(topology), vid_(vid) {
  auto entry = entryOf(topology, intfName);
  // An interface without an entry leaves the object empty, and decision then reports blocking for
  // any name.
  if (!entry) return;
  PairChange ofPort;
  // Without a change from the caller, the interface's own pairs count as changed, so their ports
  // do not wait.
  if (delays && !change) pairsOf(stpConfig, intfName, ofPort.pairs);
  PairChange const& changed = change ? *change : ofPort;
  auto const portOf = [&](Kel::Ptr<TopoPortConfig> port) {
    // A port waits only if it blocks now, its delay is still running and it belongs to no changed
    // pair. This is worked out before the entry is moved into the Port.
    bool const waits = delays && port->state() == PortState::blocking &&
                       !isSideOfAny(changed.pairs, port->name()) &&
                       delays->isWaiting(port->intfId());
    bool const hasReturned = isAmong(changed.returned, port->name());
    return Port{std::move(port), false, waits, false, hasReturned};
  };

  ports_.push(portOf(std::move(entry)));
  // The list grows while it is walked. From A, with the pairs A/B and B/C, the first round adds B
  // and the second adds C.
  for (std::size_t at = 0; at < ports_.size(); ++at) {
    Kel::String8 const side = ports_[at].entry->name();
    Pairs found;
    pairsOf(stpConfig, side, found);
    for (std::size_t each = 0; each < found.size(); ++each) {
      // A pair turns up again from its other side and must be kept once.
      if (hasPair(pairs_, found[each].get())) continue;
      // Kept before the partner is looked up: a pair whose partner has no entry blocks nothing,
      // but write still has to record its status.
      pairs_.push(found[each]);
      Kel::String8 const& partner = partnerOf(*found[each], side);
      if (contains(partner)) continue;
      if (auto partnerEntry = entryOf(topology, partner))
        ports_.push(portOf(std::move(partnerEntry)));
    }
  }
  decide();
}

// A waiting port that the decision lets forward would take over: it stays out, and the others are
// decided without it. It comes in, one at a time, where nothing that it joins forwards without it.
void JoinedPorts::decide() {
  decideWithoutWaiting();
  // Ends because each further round takes at least one more port out and puts none back. Suppose A
  // and B are a pair, both wait and A is preferred: A goes out first, then B, which would forward
  // without A.
  for (bool goesOut = true; goesOut;) {
    goesOut = false;
    for (std::size_t at = 0; at < ports_.size(); ++at) {
      Port& port = ports_[at];
      if (!port.waits || port.isOut || !port.forwards) continue;
      port.isOut = true;
      goesOut = true;
    }
    if (goesOut) decideWithoutWaiting();
  }
  // In that example A comes in, as its only partner is out, and forwards; B then stays out because
  // A forwards beside it. Only one port comes in per round, since each entry can change the answer
  // for the rest.
  for (bool comesIn = true; comesIn;) {
    comesIn = false;
    for (std::size_t at = 0; at < ports_.size() && !comesIn; ++at) {
      Port& port = ports_[at];
      comesIn = port.isOut && !forwardsBeside(port);
      if (comesIn) port.isOut = false;
    }
    if (comesIn) decideWithoutWaiting();
  }
}

void JoinedPorts::decideWithoutWaiting() {
  // Each port in the decision starts as forwarding, and a pair can only take that away. A port
  // that loses in one of its pairs therefore blocks, even if another pair prefers it.
  for (std::size_t at = 0; at < ports_.size(); ++at) ports_[at].forwards = !ports_[at].isOut;
  for (std::size_t at = 0; at < pairs_.size(); ++at) {
    BackupIntfConfig const& pair = *pairs_[at];
    Port* const primary = find(pair.name());
    Port* const backup = find(pair.backupIntfName());
    // A pair decides nothing unless both of its ports take part, so the remaining side is not
    // blocked in favour of an absent one.
    if (!primary || !backup || primary->isOut || backup->isOut) continue;
    (pair.backupPreferredVlans(vid_) ? primary : backup)->forwards = false;
  }
  // Of a cycle, the port that forwards now goes on forwarding: pairs that come into force one by
  // one, or a restart, then move nothing. Waiting ports may part the others, so each part counts.
  Kel::ShortList<Port const*, 4> counted;
  for (std::size_t at = 0; at < ports_.size(); ++at) {
    Port& first = ports_[at];
    if (first.isOut || isAmong(counted, &first)) continue;
    Port* chosen = nullptr;
    bool isLet = false;
    walkJoined(first, [&](Port& port) {
      counted.push(&port);
      isLet = isLet || port.forwards;
      if (!chosen || isBefore(port, *chosen)) chosen = &port;
    });
    // The pairs A/B and B/A, each preferring its primary, block both ports. One is then let
    // forward: the one that forwards already, or A by name if neither does. The walk visits its
    // starting port, so chosen is set.
    if (!isLet) chosen->forwards = true;
  }
}

bool JoinedPorts::forwardsBeside(Port const& waiting) {
  bool forwards = false;
  // The walk skips ports that are out, so the waiting port itself does not count.
  forEachPartner(waiting, [&](Port& partner) {
    walkJoined(partner, [&](Port& port) { forwards = forwards || port.forwards; });
  });
  return forwards;
}

// Visits every port that pairs join with `from` through ports that do not wait, `from` included.
template <class Visit>
void JoinedPorts::walkJoined(Port& from, Visit const& visit) {
  Kel::ShortList<Port*, 4> reached;
  reached.push(&from);
  for (std::size_t at = 0; at < reached.size(); ++at) {
    visit(*reached[at]);
    forEachPartner(*reached[at], [&](Port& partner) {
      // A port is added once, which also ends the walk when the pairs form a cycle.
      if (!isAmong(reached, &partner)) reached.push(&partner);
    });
  }
}

// The partners of the port, through each of its pairs, that are in the decision.
template <class Visit>
void JoinedPorts::forEachPartner(Port const& port, Visit const& visit) {
  Kel::String8 const& name = port.entry->name();
  for (std::size_t at = 0; at < pairs_.size(); ++at) {
    BackupIntfConfig const& pair = *pairs_[at];
    if (pair.name() != name && pair.backupIntfName() != name) continue;
    Port* const partner = find(partnerOf(pair, name));
    // Ports without an entry in the topology, or taken out because they wait, end the walk in this
    // direction.
    if (partner && !partner->isOut) visit(*partner);
  }
}

// Forwarding already first, then by name.
bool JoinedPorts::isBefore(Port const& port, Port const& other) {
  int const rank = forwardingRank(port);
  int const otherRank = forwardingRank(other);
  if (rank != otherRank) return rank > otherRank;
  return port.entry->name() < other.entry->name();
}

// An interface that comes back takes over from none of the ports that went on forwarding, and goes
// on forwarding where none did.
int JoinedPorts::forwardingRank(Port const& port) {
  // The entry still holds the state from before this decision. A port that forwarded throughout
  // ranks 2, a returned one that forwards ranks 1 and one that does not forward ranks 0.
  if (port.entry->state() != PortState::forwarding) return 0;
  return port.hasReturned ? 1 : 2;
}

template <class Self>
auto* JoinedPorts::findIn(Self& self, Kel::String8 const& intfName) {
  // The pointer type follows the constness of self, so one search serves both versions of find.
  decltype(&self.ports_[0]) found = nullptr;
  for (std::size_t at = 0; at < self.ports_.size() && !found; ++at) {
    if (self.ports_[at].entry->name() == intfName) found = &self.ports_[at];
  }
  return found;
}

JoinedPorts::Port* JoinedPorts::find(Kel::String8 const& intfName) {
  return findIn(*this, intfName);
}

JoinedPorts::Port const* JoinedPorts::find(Kel::String8 const& intfName) const {
  return findIn(*this, intfName);
}

PortState JoinedPorts::decision(Kel::String8 const& intfName) const {
  Port const* const port = find(intfName);
  // A port that is not part of the decision counts as blocking; write relies on this for a pair
  // whose partner has no entry.
  return port && port->forwards ? PortState::forwarding : PortState::blocking;
}

void JoinedPorts::write(Status* stpStatus, PortModeConfig const* portModes,
                        Kel::String8 const& caller) const {
  Kel::String8 const& topoName = topology_.name();
  // Blocking states are written first, so that in a switch the old port stops before the new one
  // starts, unless port mode holds it forwarding.
  for (bool const forwards : {false, true}) {
    for (std::size_t at = 0; at < ports_.size(); ++at) {
      Port const& port = ports_[at];
      if (port.forwards != forwards) continue;
      PortState const state = forwards ? PortState::forwarding : PortState::blocking;
      updateTopoPortConfigState(port.entry, heldState(*port.entry, state, portModes), caller,
                                topoName);
      TRACE(2, caller, " port ", port.entry->intfId(), " ", state, " topo ", topoName);
    }
  }
  if (!stpStatus) return;
  for (std::size_t at = 0; at < pairs_.size(); ++at) {
    BackupIntfConfig const& pair = *pairs_[at];
    if (auto const status = statusOf(*stpStatus, pair)) {
      // Taken from the decision and not from the entry, so a backup that is held forwarding is not
      // recorded as active beside its primary.
      recordActiveSide(*status, vid_, decision(pair.name()) == PortState::forwarding,
                       decision(pair.backupIntfName()) == PortState::forwarding);
    }
  }
}

void decideBackupPorts(Config const& stpConfig, Status* stpStatus,
                       Bridging::Topology::TopoConfig const& topology, Bridging::VlanId vid,
                       Kel::String8 const& intfName, PortModeConfig const* portModes,
                       Kel::String8 const& caller, TopologyConfigSm const* delays,
                       PairChange const* change) {
  PairChange ofPort;
  // Needed even when the caller supplies a change, because the loop over the partners below runs
  // through these pairs.
  pairsOf(stpConfig, intfName, ofPort.pairs);
  Pairs const& pairs = ofPort.pairs;
  PairChange const& changed = change ? *change : ofPort;
  if (entryOf(topology, intfName)) {
    JoinedPorts(stpConfig, topology, vid, intfName, delays, &changed)
        .write(stpStatus, portModes, caller);
    return;
  }
  // Without its entry, the interface no longer links its partners, so each is decided on its own.
  // If A and B are both its partners and also a pair themselves, the decision for A covers B, and
  // B is skipped.
  Kel::ShortList<Kel::String8, 4> decided;
  for (std::size_t at = 0; at < pairs.size(); ++at) {
    Kel::String8 const& partner = partnerOf(*pairs[at], intfName);
    bool isDecided = false;
    for (std::size_t each = 0; each < decided.size(); ++each) isDecided |= decided[each] == partner;
    if (isDecided) continue;
    if (!entryOf(topology, partner)) {
      recordNeither(stpStatus, *pairs[at], vid);
      continue;
    }
    // Where the caller gave no change, the pairs of the absent interface count as changed. Its
    // partner is a side of one of them and so takes over without waiting.
    JoinedPorts const joined(stpConfig, topology, vid, partner, delays, &changed);
    joined.write(stpStatus, portModes, caller);
    for (std::size_t each = 0; each < joined.ports().size(); ++each) {
      decided.push(joined.ports()[each].entry->name());
    }
  }
}

Kel::Ptr<BackupIntfStatus> statusOf(Status const& stpStatus, BackupIntfConfig const& pair) {
  auto status = stpStatus.backupIntfStatus().valueOf(pair.name());
  // The status is found by the primary's name and may still belong to a pair with another backup.
  // The VLANs of this pair must not be recorded there.
  if (!status || status->backupIntfName() != pair.backupIntfName()) return nullptr;
  return status;
}

}  // namespace Stp::VellocAgent
