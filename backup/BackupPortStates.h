#pragma once

// The rules that decide which interface of a primary/backup pair forwards in a backup topology,
// shared by everything that writes port states there. `caller` and `topoName` of the writing
// functions only label their traces.

#include "platform/bridging/Topology.h"
#include "platform/stp/Config.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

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

}  // namespace Stp::VellocAgent
