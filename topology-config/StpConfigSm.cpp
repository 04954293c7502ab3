/*
 * Chooses the bridge address, decides when the agent can run, and builds the topologies of the
 * current protocol version. Changes of either address source end in doChooseBridgeAddr(), which
 * stores the result in "stp/config" and rebuilds the mode only if the address differs. Handlers do
 * nothing before initialization, because handleInitialized() makes the first choice itself. VLAN
 * memberships found at the start are sorted out in two passes: one at once, judged by
 * configuration, and one when the agent is ready, judged by the machines that exist.
 */
#include "topology-config/StpConfigSm.h"

#include <vector>

#include "agent/common/Trace.h"
#include "backup/BackupIntfConfigSm.h"
#include "backup/BrTopologyConfigSm.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Introspection.h"
#include "topology-config/PrivateVlanData.h"
#include "topology-config/VlanConfigCodef.h"
#include "topology-config/VlanConfigSm.h"
#include "topology-config/VlanMembershipSm.h"
#include "topology-status/BrTopologyStatusConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;

KEL_DEFINE_TYPE(StpConfigSm,
                KEL_OPERATIONS(handleInitialized, readyToRun, handlePvstTopoConfig,
                               handleBridgeMacAddr, handleInputBridgeAddr, doChooseBridgeAddr),
                KEL_OPERATIONS(handleVersionChange, handleVersion, evalMstPvstBorderEffective,
                               evalMstPvstBpduTrap),
                KEL_OPERATIONS(doInitTopoConfigCreationNonce, doCreateNoStpTopo,
                               handleMstConfigSpec, doRefreshVidToMstiMap, doCleanUpMstTopologies,
                               doCleanUpPvstTopologies, doCleanUpBackupTopologies,
                               doCleanUpNoStpTopology),
                KEL_OPERATION(doSyncUpGlobalTopology, Kel::String8, Bridging::Topology::PortState),
                KEL_OPERATION(doSyncUpMstTopologies, bool),
                KEL_OPERATION(doUnmapTopoConfig, TopoConfigPtr, VlanId),
                KEL_OPERATIONS(handleVlanConfig, handleDisabledVlan, doSyncUpVlanTopoMappings,
                               maybeActivateUnmappedVlan, handleMaximumTopologiesSupported,
                               handleBackupIntfConfig),
                KEL_OPERATION(handleVlanConfig, VlanId), KEL_OPERATION(handleDisabledVlan, VlanId),
                KEL_OPERATION(handleActiveVlan, VlanConfigPtr),
                KEL_OPERATION(handleInactiveVlan, VlanConfigPtr),
                KEL_OPERATION(handleSecondaryVlan, VlanId),
                KEL_OPERATION(handleBackupIntfConfig, Kel::String8));

StpConfigSm::StpConfigSm(Kel::Activity activity, Kel::Ptr<Config> const& stpConfig,
                         Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
                         Kel::Ptr<Bridging::Topology::Status const> const& brTopoStatus,
                         Kel::Ptr<Bridging::Config const> const& brConfig,
                         Kel::Ptr<Status> const& stpStatus,
                         Kel::Ptr<Topology::Status> const& vellocStatus,
                         Kel::Ptr<BrTopologyStatusConfigSm> brTopoStatusConfigSm,
                         Kel::Ptr<PrivateVlanLib::LibState const> const& privateVlanLibState,
                         Kel::Ptr<PrivateVlanData> const& privateVlanData,
                         Kel::Ptr<RuskState> const& ruskState)
    : DeferredStateMachine(std::move(activity)),
      stpConfig_(this, stpConfig),
      brTopoConfig_(brTopoConfig),
      brTopoStatus_(this, brTopoStatus),
      brConfig_(this, brConfig),
      stpStatus_(this, stpStatus),
      vellocStatus_(vellocStatus),
      brTopoStatusConfigSm_(std::move(brTopoStatusConfigSm)),
      privateVlanLibState_(this, privateVlanLibState),
      privateVlanData_(privateVlanData),
      ruskState_(ruskState) {
  HAS_INPUTS(stpConfig, brTopoConfig, brTopoStatus, brConfig, stpStatus, vellocStatus,
             privateVlanLibState, privateVlanData, ruskState);
}

void StpConfigSm::handleInitialized() {
  TRACE(8, "void Stp::VellocAgent::StpConfigSm::handleInitialized()");
  vlanConfigInCollectionIs("VlanConfigInCollection");
  vlanConfigCodefIs(Kel::activityManager()->clock(), vlanConfigInCollection(), this, ruskState());
  doCreateNoStpTopo();
  forceProtocolVersionIs(stpConfig()->forceProtocolVersion());
  stpConfig()->versionIs(forceProtocolVersion());
  doInitTopoConfigCreationNonce();

  // The mode is built at the start even if the address is the one that an earlier run chose.
  Quarn::EthAddr const earlierAddr = stpConfig()->bridgeAddr();
  doChooseBridgeAddr();
  // Makes up for the build that doChooseBridgeAddr() skips when the address stays the same. From
  // zero to A, or from A to B, it has built the mode already, so the mode is not built twice.
  if (!earlierAddr.isZero() && earlierAddr == stpConfig()->bridgeAddr()) doBuildMode();
  for (auto const& [vid, secondary] : privateVlanLibState()->secondaryVlan()) {
    handleSecondaryVlan(vid);
  }
  evalMstPvstBorderEffective();
  // Depends on mstPvstBorderEffective(), so the border is evaluated before this.
  doWithdrawStaleVlanMembership();
}

namespace {

// Withdraws from "stp/status" each VLAN membership that `isKept` refuses.
template <class IsKept>
void withdrawVlanMembership(Status& status, IsKept isKept) {
  // Interfaces and VLANs are copied into vectors first, since deleting from a collection while
  // iterating over it could invalidate the iteration.
  std::vector<Quarn::IntfId> interfaces;
  for (auto const& [intf, membership] : status.vlanMembership()) interfaces.push_back(intf);
  for (Quarn::IntfId const& intf : interfaces) {
    auto const membership = status.vlanMembership(intf);
    std::vector<VlanId> stale;
    for (auto const& [vid, isListed] : membership->vids()) {
      if (!isKept(intf, vid)) stale.push_back(vid);
    }
    for (VlanId const vid : stale) {
      TRACE(2, "withdrawing stale membership of ", intf, " in vlan ", vid);
      membership->vidsDel(vid);
    }
    // An entry goes with its last VLAN. If an interface lists 10 and 20 and only 20 is refused,
    // the entry stays with 10.
    if (membership->vids().empty()) status.vlanMembershipDel(intf);
  }
}

}  // namespace

// An agent that ended without a clean stop may have left VLAN memberships behind. What a VLAN's
// membership machine would write stays, to be taken over once the VLAN has been processed; the
// rest no machine would ever withdraw.
void StpConfigSm::doWithdrawStaleVlanMembership() {
  TRACE_ENTRY();
  withdrawVlanMembership(*stpStatus(), [this](Quarn::IntfId const& intf, VlanId vid) {
    // Null for a VLAN that was deleted while no agent ran; its membership is then refused. The
    // machines cannot be asked at this point, so the conditions are read from the configuration.
    auto const vlanConfig = brConfig()->vlanConfig(vid);
    return mstPvstBorderEffective() && vlanConfig && isActive(vlanConfig) &&
           stpStatus()->vlanMembershipDesired(intf) && vlanConfig->intf().contains(intf);
  });
  // Remembers that something was kept. If nothing was, the second pass has no work and returns at
  // once.
  vlanMembershipAdoptedIs(!stpStatus()->vlanMembership().empty());
}

// Once every VLAN has been processed, what was kept at the start and has no machine that writes it
// is withdrawn: the VLAN, the border or the engine's question may have changed meanwhile.
void StpConfigSm::doWithdrawUnownedVlanMembership() {
  // When the agent is not ready the flag stays set, so a later call can still do the work. Once
  // cleared below, it makes this pass a single one.
  if (!vlanMembershipAdopted() || !readyToRun()) return;
  TRACE_ENTRY();
  vlanMembershipAdoptedIs(false);
  withdrawVlanMembership(*stpStatus(), [this](Quarn::IntfId const& intf, VlanId vid) {
    // Unlike the first pass, this one asks for an existing machine with a membership machine of
    // its own. A VLAN that merely looks right in the configuration is not enough any more.
    auto const machine = vlanConfigSm(vid);
    return machine && machine->vlanMembershipSm() && stpStatus()->vlanMembershipDesired(intf) &&
           machine->vlanConfig()->intf().contains(intf);
  });
}

// Needs both a bridge address other than zero and configured hardware. The address is tested
// first, so if both are lacking only that is traced.
bool StpConfigSm::readyToRun() const {
  TRACE_ENTRY();
  if (stpConfig()->bridgeAddr().isZero()) {
    TRACE(2, "waiting for bridgeAddr");
    return false;
  }
  if (!brTopoStatus()->hardwareConfigured()) {
    TRACE(2, "waiting for forwardingPlane to come up");
    return false;
  }
  return true;
}

void StpConfigSm::handlePvstTopoConfig() {
  TRACE_ENTRY();
  if (!initialized()) return;
  // Tests the hardware alone; the address is not looked at here.
  if (!brTopoStatus()->hardwareConfigured()) {
    TRACE(2, "StpConfigSm:waiting for forwarding plane to come up");
    return;
  }
  handleVersion();
  handleBackupIntfConfig();
}

void StpConfigSm::handleBridgeMacAddr() {
  TRACE_ENTRY();
  // Nothing is lost by ignoring an earlier change: handleInitialized() reads the address that is
  // current by then.
  if (initialized()) doChooseBridgeAddr();
}

void StpConfigSm::handleInputBridgeAddr() {
  TRACE_ENTRY();
  if (initialized()) doChooseBridgeAddr();
}

// An input that leaves takes its address with it.
void StpConfigSm::inSecondaryIs(Kel::Ptr<Input::ExternalConfig const> input) {
  // Both facts are taken before the move: afterwards the old input is replaced and `input` no
  // longer tells whether one was given.
  bool const hadAddr = inSecondary() && !inSecondary()->bridgeAddr().isZero();
  bool const isUnbinding = !input;
  inSecondaryInputIs(std::move(input));
  // An input that had no address did not influence the choice, so its leaving needs no new one.
  if (isUnbinding && hadAddr) handleInputBridgeAddr();
}

// A choice that keeps the address, and with it readiness, leaves the topologies alone.
void StpConfigSm::doChooseBridgeAddr() {
  TRACE_ENTRY();
  Quarn::EthAddr const oldAddr = stpConfig()->bridgeAddr();
  Quarn::EthAddr const newAddr = wantedBridgeAddr();
  // Stored before the restart and the build, so that both work under the new address. The old one
  // was read above for the comparison.
  stpConfig()->bridgeAddrIs(newAddr);
  if (newAddr.isZero()) {
    TRACE(2, __PRETTY_FUNCTION__, " waiting for bridge addr");
  } else if (oldAddr != newAddr) {
    // From A to B the trees are restarted and the mode is built. From zero to A there is no
    // earlier bridge whose trees would have to go, so the mode is just built.
    if (!oldAddr.isZero()) doRestartTrees();
    doBuildMode();
  }
  // Goes up with each choice, including one that keeps the address.
  vellocStatus()->bridgeAddrChangeCountInc(1U);
}

void StpConfigSm::doBuildMode() {
  handleVersion();
  handleBackupIntfConfig();
}

Quarn::EthAddr StpConfigSm::wantedBridgeAddr() const {
  // The secondary input wins as long as its address is not zero. Otherwise the bridge's own MAC
  // address is used, and if that is zero too, the caller takes the result as "keep waiting".
  if (!inSecondary() || inSecondary()->bridgeAddr().isZero()) return brConfig()->bridgeMacAddr();
  TRACE(8, "Choosing bridge addr from secondary input: ", inSecondary()->bridgeAddr());
  return inSecondary()->bridgeAddr();
}

// Under another address this is another bridge, so its spanning trees start afresh.
void StpConfigSm::doRestartTrees() {
  // The caller runs doBuildMode() right after this, which builds again what is cleaned up here.
  // Modes outside these two branches have nothing restarted.
  if (isSharedTreeMode()) {
    doSyncUpMstTopologies(true);
  } else if (isMode(rapidPvstp_)) {
    doCleanUpPvstTopologies();
  }
}

}  // namespace Stp::VellocAgent
