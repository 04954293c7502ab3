#include "backup/BackupPortStates.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"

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

PortState heldState(TopoPortConfig const& port, PortState state, PortModeConfig const* modes) {
  bool const isHeld = modes && modes->portMode(port.name()) == PortModeConfig::alwaysForwarding;
  return isHeld ? PortState::forwarding : state;
}

}  // namespace

void topoPrimaryAndBackupStates(Kel::Ptr<BackupIntfConfig const> const& pair,
                                Kel::String8 const& topoName, PortState& primaryState,
                                PortState& backupState) {
  topoPrimaryAndBackupStates(*pair, backupInstanceNameToVlanId(topoName), primaryState,
                             backupState);
}

void topoPrimaryAndBackupStates(BackupIntfConfig const& pair, Bridging::VlanId vid,
                                PortState& primaryState, PortState& backupState) {
  bool const prefersBackup = pair.backupPreferredVlans(vid);
  primaryState = prefersBackup ? PortState::blocking : PortState::forwarding;
  backupState = prefersBackup ? PortState::forwarding : PortState::blocking;
}

void updateTopoPortConfigState(Kel::Ptr<TopoPortConfig> const& port, PortState state,
                               Kel::String8 const& caller, Kel::String8 const& topoName) {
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
  bool const bothBlock = primaryState == PortState::blocking && backupState == PortState::blocking;
  PortState const loneState = bothBlock ? PortState::blocking : PortState::forwarding;

  if (primary && backup) {
    updateTopoPortConfigState(primary, heldState(*primary, primaryState, portModes), caller,
                              topoName);
    updateTopoPortConfigState(backup, heldState(*backup, backupState, portModes), caller, topoName);
    TRACE(2, caller, " primary ", primary->intfId(), " ", primaryState, " backup ",
          backup->intfId(), " ", backupState, " topo ", topoName);
  } else if (primary) {
    primaryState = loneState;
    primary->stateIs(heldState(*primary, loneState, portModes));
    TRACE(2, caller, " primary ", primary->intfId(), " backup None topo ", topoName);
  } else if (backup) {
    backupState = loneState;
    backup->stateIs(heldState(*backup, loneState, portModes));
    TRACE(2, caller, " primary None backup ", backup->intfId(), " topo ", topoName);
  }

  if (!status) return;
  KEL_ASSERT(vlanIdOrNone.value() != 0);
  recordActiveSide(*status, vlanIdOrNone.vlanId(), primary && primaryState == PortState::forwarding,
                   backup && backupState == PortState::forwarding);
}

Kel::Ptr<BackupIntfConfig const> getBackupIntfConfig(Kel::Ptr<Config const> const& stpConfig,
                                                     Kel::String8 const& intfName) {
  if (auto pair = stpConfig->backupIntfConfig(intfName)) return pair;
  return pairOfBackup(*stpConfig, intfName);
}

Kel::Ptr<BackupIntfConfig const> pairOfBackup(Config const& stpConfig,
                                              Kel::String8 const& intfName) {
  if (auto const pair = stpConfig.backupToBackupIntfConfig(intfName)) {
    bool const isInForce = stpConfig.backupIntfConfig(pair->name()) == pair;
    if (isInForce && pair->backupIntfName() == intfName) return pair;
  }
  for (auto const& [primary, pair] : stpConfig.backupIntfConfig()) {
    if (pair->backupIntfName() == intfName) return pair;
  }
  return nullptr;
}

}  // namespace Stp::VellocAgent
