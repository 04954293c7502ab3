#pragma once

// The rules that decide which interface of a primary/backup pair forwards in a backup topology,
// shared by everything that writes port states there. `caller` and `topoName` of the writing
// functions only label their traces.

#include "platform/bridging/Topology.h"
#include "platform/kel/ShortList.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

class TopologyConfigSm;

// The primary forwards, unless the pair prefers its backup for the topology's VLAN. Raises the
// VLAN's range error unless the name is a backup topology's.
void topoPrimaryAndBackupStates(Kel::Ptr<BackupIntfConfig const> const& pair,
                                Kel::String8 const& topoName,
                                Bridging::Topology::PortState& primaryState,
                                Bridging::Topology::PortState& backupState);
void topoPrimaryAndBackupStates(BackupIntfConfig const& pair, Bridging::VlanId vid,
                                Bridging::Topology::PortState& primaryState,
                                Bridging::Topology::PortState& backupState);

// Writes the state, and asks for an FDB flush when a forwarding port is blocked.
void updateTopoPortConfigState(Kel::Ptr<Bridging::Topology::TopoPortConfig> const& port,
                               Bridging::Topology::PortState state, Kel::String8 const& caller,
                               Kel::String8 const& topoName);

// Writes the pair's port entries in one topology, the primary's first. Either may be missing: a
// port without its partner forwards, unless both states are blocking. Given a status, which needs
// the topology's VLAN, records there which side the pair lets forward. Given the port modes, a side
// in port mode 1 is written forwarding, whatever the pair decides for it.
void setPrimaryAndBackupPortStates(Kel::Ptr<Bridging::Topology::TopoPortConfig> const& primary,
                                   Kel::Ptr<Bridging::Topology::TopoPortConfig> const& backup,
                                   Bridging::Topology::PortState primaryState,
                                   Bridging::Topology::PortState backupState,
                                   Kel::Ptr<BackupIntfStatus> const& status,
                                   Bridging::VlanIdOrNone vlanIdOrNone, Kel::String8 const& caller,
                                   Kel::String8 const& topoName,
                                   PortModeConfig const* portModes = nullptr);

// The pair of which the interface is the primary, else the one of which it is the backup, or none.
Kel::Ptr<BackupIntfConfig const> getBackupIntfConfig(Kel::Ptr<Config const> const& stpConfig,
                                                     Kel::String8 const& intfName);

// A pair of which the interface is the backup, or none. A pair's entry alone makes it a pair: a
// reference is only a short way there, and counts only while it names the entry in force of its
// primary for this very backup.
Kel::Ptr<BackupIntfConfig const> pairOfBackup(Config const& stpConfig,
                                              Kel::String8 const& intfName);

using Pairs = Kel::ShortList<Kel::Ptr<BackupIntfConfig const>, 4>;

// Pairs that come into force or go, and are decided together. Their sides do not wait for a
// pre-emption delay. The ports of interfaces that `returned` with them forwarded as sides of no
// pair, and count as forwarding already only where no other port does.
struct PairChange {
  Pairs pairs;
  Kel::ShortList<Kel::String8, 1> returned;
};

// Every pair in force of which the interface is a side: the one of which it is the primary, then
// those of which it is the backup. Several pairs may share a backup, so every entry is looked at.
void pairsOf(Config const& stpConfig, Kel::String8 const& intfName, Pairs& pairs);

// The ports of one backup topology that pairs in force join together with one port, and the state
// that each of them gets. A pair with both sides present lets its preferred side forward, a pair
// with one side present lets that side, and a port forwards only while each of its pairs lets it.
// Where that leaves none of them forwarding, as when two interfaces name each other as backup, one
// forwards alone: one that forwards now, else the first by name. So no pair has both sides
// forwarding, and at least one port forwards. Empty if the port has no entry in the topology.
//
// Given the topology's `delays`, a blocked port that waits there for its pre-emption delay takes
// over from nobody: where the decision would let it forward, it stays blocked, and out of the
// decision, while a port that it joins forwards without it. A side of a pair of the `change` that
// is being decided does not wait: by default those of the port's pairs.
class JoinedPorts {
 public:
  struct Port {
    Kel::Ptr<Bridging::Topology::TopoPortConfig> entry;
    bool forwards = false;
    bool waits = false;        // For its pre-emption delay.
    bool isOut = false;        // Of the decision, as a waiting port that would take over.
    bool hasReturned = false;  // With the change, and forwarded as a side of no pair.
  };

  JoinedPorts(Config const& stpConfig, Bridging::Topology::TopoConfig const& topology,
              Bridging::VlanId vid, Kel::String8 const& intfName,
              TopologyConfigSm const* delays = nullptr, PairChange const* change = nullptr);

  Kel::ShortList<Port, 4> const& ports() const { return ports_; }
  Pairs const& pairs() const { return pairs_; }
  bool contains(Kel::String8 const& intfName) const { return find(intfName) != nullptr; }

  // Blocking for a port that is not one of them.
  Bridging::Topology::PortState decision(Kel::String8 const& intfName) const;

  // Writes the blocked ports first, with the FDB-flush rule, then the forwarding ones; a port in
  // port mode 1 forwards whatever the decision. Then the status of each pair, where the status
  // names the pair's backup, records the side that the decision lets forward, or neither.
  void write(Status* stpStatus, PortModeConfig const* portModes, Kel::String8 const& caller) const;

 private:
  template <class Self>
  static auto* findIn(Self& self, Kel::String8 const& intfName);
  Port* find(Kel::String8 const& intfName);
  Port const* find(Kel::String8 const& intfName) const;
  void decide();
  void decideWithoutWaiting();
  bool forwardsBeside(Port const& waiting);
  template <class Visit>
  void walkJoined(Port& from, Visit const& visit);
  template <class Visit>
  void forEachPartner(Port const& port, Visit const& visit);
  static bool isBefore(Port const& port, Port const& other);
  static int forwardingRank(Port const& port);

  Bridging::Topology::TopoConfig const& topology_;
  Bridging::VlanId vid_;
  Kel::ShortList<Port, 4> ports_;
  Pairs pairs_;
};

// Decides the ports that pairs join together with the interface in one backup topology, and writes
// them and the statuses of their pairs. Without an entry there, the interface's partners are
// decided, each with the ports joined to it, and a pair of which neither side is present is
// recorded active on neither side. The `change`, if given, is the one that is decided; by default
// the interface's pairs are.
void decideBackupPorts(Config const& stpConfig, Status* stpStatus,
                       Bridging::Topology::TopoConfig const& topology, Bridging::VlanId vid,
                       Kel::String8 const& intfName, PortModeConfig const* portModes,
                       Kel::String8 const& caller, TopologyConfigSm const* delays,
                       PairChange const* change = nullptr);

// The status of the pair, if it names the pair's own backup.
Kel::Ptr<BackupIntfStatus> statusOf(Status const& stpStatus, BackupIntfConfig const& pair);

}  // namespace Stp::VellocAgent
