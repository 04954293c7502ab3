#include "Stp/VellocNaming.h"
#include "agent/common/LogMessages.h"
#include "agent/common/Trace.h"
#include "topology-config/PrivateVlanData.h"
#include "topology-config/StpConfigSm.h"
#include "topology-config/VlanConfigSm.h"

namespace Stp::VellocAgent {

std::string_view stpModeString(Version version) {
  for (Kel::Enumerator const& mode : enumerators(version)) {
    if (mode.value == version) return mode.name;
  }
  return "unknown";
}

// The mode is published and logged at once, even if its topologies have to wait for readiness.
void StpConfigSm::handleVersionChange() {
  TRACE_ENTRY();
  if (!initialized()) return;
  Version const previous = stpConfig()->version();
  forceProtocolVersionIs(stpConfig()->forceProtocolVersion());
  handleVersion();
  stpConfig()->versionIs(forceProtocolVersion());

  if (!isMode(previous)) {
    if (isMode(none_)) {
      Kel::log(SPANTREE_DISABLED);
    } else {
      Kel::log(SPANTREE_MODE_CHANGE, stpModeString(stpConfig()->version()));
    }
  }
  evalMstPvstBorderEffective();
}

void StpConfigSm::handleVersion() {
  TRACE_ENTRY();
  if (!readyToRun()) return;
  TRACE(2, "StpConfigSm::handleVersion stp version: ", forceProtocolVersion());
  privateVlanData()->unlinkAll();

  if (isSharedTreeMode()) {
    doEnterSharedTreeMode();
  } else if (isMode(rapidPvstp_)) {
    doEnterRapidPvstp();
  } else if (isMode(none_)) {
    doEnterNoStp();
  } else if (isMode(backup_)) {
    doEnterBackup();
  }
  evalMstPvstBpduTrap();
  ruskState()->topoConfigCreatedIs(true);
}

// The watchers of the topology configuration see each step of these four as it is taken.

void StpConfigSm::doEnterSharedTreeMode() {
  doCleanUpNoStpTopology();
  doCleanUpPvstTopologies();
  doCleanUpBackupTopologies();
  handleBackupIntfConfig();
  doSyncUpMstTopologies(false);
  brTopoConfig()->trapStpBpdusIs(true);
  brTopoConfig()->trapPvstBpdusIs(false);
}

void StpConfigSm::doEnterRapidPvstp() {
  doCleanUpNoStpTopology();
  doCleanUpBackupTopologies();
  doCleanUpMstTopologies();
  handleBackupIntfConfig();
  doSyncUpVlanTopoMappings();
  brTopoConfig()->trapStpBpdusIs(true);
  brTopoConfig()->trapPvstBpdusIs(true);
}

void StpConfigSm::doEnterNoStp() {
  brTopoConfig()->trapStpBpdusIs(false);
  brTopoConfig()->trapPvstBpdusIs(false);
  doCleanUpPvstTopologies();
  doCleanUpBackupTopologies();
  doCleanUpMstTopologies();
  handleBackupIntfConfig();
  doSyncUpGlobalTopology(noStpInstanceName, Bridging::Topology::PortState::forwarding);
}

void StpConfigSm::doEnterBackup() {
  brTopoConfig()->trapStpBpdusIs(true);
  brTopoConfig()->trapPvstBpdusIs(false);
  doCleanUpNoStpTopology();
  doCleanUpPvstTopologies();
  doCleanUpMstTopologies();
  doSyncUpVlanTopoMappings();
  handleBackupIntfConfig();
}

void StpConfigSm::evalMstPvstBorderEffective() {
  TRACE_ENTRY();
  mstPvstBorderEffectiveIs(isMode(mstp_) && stpConfig()->mstPvstBorder());
  evalMstPvstBpduTrap();
  for (auto const& [vid, machine] : vlanConfigSm()) machine->handleMstPvstBorderEffective();
}

// In mstp, per-VLAN frames are trapped only once the engine, too, has the border in force.
void StpConfigSm::evalMstPvstBpduTrap() {
  if (!readyToRun()) return;
  TRACE_ENTRY();
  if (!isMode(mstp_)) return;
  brTopoConfig()->trapPvstBpdusIs(mstPvstBorderEffective() &&
                                  stpStatus()->mstPvstBorderEffective());
}

}  // namespace Stp::VellocAgent
