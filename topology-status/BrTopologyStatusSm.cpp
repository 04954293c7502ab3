/*
 * Keeps the enabled flag and the port-writing machine of each spanning-tree topology in step with
 * two tables, the reported topologies and the configured ones. A change in either table, for one
 * name or for the whole table, ends in reconcileTopology, which looks the name up afresh in both
 * and then enables or disables it. A Relay value travels down the same path and says which
 * machines must write their ports again. Names of backup instances branch off to a handler of
 * their own.
 */
#include "topology-status/BrTopologyStatusSm.h"

#include "Stp/VellocNaming.h"
#include "agent/common/Trace.h"
#include "backup/BackupTopologyStatusSm.h"
#include "platform/interface/EthBridgeIntfFilter.h"
#include "platform/interface/EthDevPamManager.h"
#include "platform/interface/NetNsIntfStatusManager.h"
#include "platform/kel/Introspection.h"
#include "platform/stp/Names.h"
#include "topology-status/TopologyStatusSm.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(BrTopologyStatusSm, KEL_OPERATION(handlePortModeConfig, Kel::String8),
                KEL_OPERATION(handleTopo, Kel::String8),
                KEL_OPERATION(handleSecondaryTopology, Kel::String8),
                KEL_OPERATION(handlePrivateVlan, Bridging::VlanId),
                KEL_OPERATION(handleVlanConfig, Bridging::VlanId),
                KEL_OPERATION(doPortConfigChange, Kel::String8),
                KEL_OPERATION(handleCrumFdbEntry, Bridging::HostKey),
                KEL_OPERATIONS(handlePortModeConfig, handleTopo, doInitBackup, doShutBackup,
                               handleInitialized));

BrTopologyStatusSm::BrTopologyStatusSm(
    Kel::Activity activity, Kel::Ptr<Bridging::Topology::Status const> const& brTopoStatus,
    Kel::Ptr<Bridging::Config const> const& bridgingConfig, Kel::Ptr<Config> const& stpConfig,
    Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
    Kel::Ptr<Interface::EthIntfStatusDir const> const& ethIntfStatusDir,
    Kel::Ptr<PrivateVlanLib::LibState const> const& privateVlanLibState,
    Kel::Ptr<PrivateVlanData const> privateVlanData,
    Kel::Ptr<Interface::AllIntfStatusDir const> allIntfStatusDir,
    Kel::Ptr<Interface::AllIntfStatusLocalDir const> allIntfStatusLocalDir,
    Kel::Ptr<Ovra::EntityManager const> entityMgr)
    : DeferredStateMachine(std::move(activity)),
      brTopoStatus_(this, brTopoStatus),
      bridgingConfig_(this, bridgingConfig),
      stpConfig_(this, stpConfig),
      brTopoConfig_(this, brTopoConfig),
      ethIntfStatusDir_(this, ethIntfStatusDir),
      privateVlanLibState_(this, privateVlanLibState),
      privateVlanData_(this, std::move(privateVlanData)),
      allIntfStatusDir_(std::move(allIntfStatusDir)),
      allIntfStatusLocalDir_(std::move(allIntfStatusLocalDir)),
      entityMgr_(std::move(entityMgr)) {
  // Unless all of these are present, the two interface mirrors are not filled here.
  // privateVlanData is left out of the test because it may be null, and the code that uses it
  // checks for that.
  if (!HAS_INPUTS(brTopoStatus, bridgingConfig, stpConfig, brTopoConfig, ethIntfStatusDir,
                  privateVlanLibState)) {
    return;
  }
  ethIntfStatusSmSync(ethIntfStatusDir->intfStatus());
  switchIntfConfigSync(bridgingConfig->switchIntfConfig());
}

// At the first start every topology's machine is new and writes its ports once, so the relays,
// which would write them again, only take note of the private-VLAN mappings.
void BrTopologyStatusSm::handleInitialized() {
  TRACE(8, "void Stp::VellocAgent::BrTopologyStatusSm::handleInitialized()");
  // Has to be read before reconciling, which creates machines and so would make the map look used.
  bool const isFirst = topologyStatusSm().empty();
  if (initialized()) reconcileTopologies(isFirst ? Relay::none : Relay::all);
  if (!privateVlanData()) return;
  for (auto const& [secondary, primary] : privateVlanData()->secondaryTopologyMapping()) {
    if (isFirst) {
      // Relay::none skipped relaySecondaryTopology, which otherwise records the primary. Without
      // this entry, a mapping removed later would leave no primary to write again.
      currentPrimaryIs(secondary, primary);
    } else {
      handleSecondaryTopology(secondary);
    }
  }
}

void BrTopologyStatusSm::handleTopo() {
  TRACE_ENTRY();
  // A change that arrives before initialisation can be dropped, because handleInitialized walks
  // both tables in full.
  if (initialized()) reconcileTopologies(Relay::all);
}

void BrTopologyStatusSm::handleTopo(Kel::String8 name) {
  TRACE_ENTRY(" name:", name);
  if (initialized()) reconcileTopology(name, Relay::all);
}

// A reported topology is reconciled once, not again as a configured one.
void BrTopologyStatusSm::reconcileTopologies(Relay relay) {
  for (auto const& [name, status] : brTopoStatus()->topoStatus()) reconcileTopology(name, relay);
  // Catches topologies whose report has gone. Their status is null, so a spanning-tree name ends
  // in disableTopology, which only looks instances up and thus leaves the maps being walked here
  // unchanged.
  for (auto const& [instanceName, instance] : stpConfig()->stpiConfig()) {
    for (auto const& [name, topology] : instance->mstiConfig()) {
      if (!brTopoStatus()->topoStatus(name)) reconcileTopology(name, relay);
    }
  }
}

void BrTopologyStatusSm::reconcileTopology(Kel::String8 const& name, Relay relay) {
  if (isBackupInstanceName(name)) {
    handleBackupTopo(name);
    return;
  }
  if (!isStpInstanceName(name) && !isPvstInstanceName(name)) {
    TRACE(6, "BrTopoStatusSm::handleTopo: ", name, " is not an stp instance name");
    return;
  }

  auto const status = brTopoStatus()->topoStatus(name);
  auto const config = brTopoConfig()->topoConfig(name);
  // The nonce ties a report to one configuration. If the configuration moves from nonce 6 to 7
  // while the report still says 6, the topology is disabled, and it is enabled again when a report
  // with 7 arrives.
  if (status && config && status->nonce() == config->nonce()) {
    enableTopology(name, status, relay);
  } else {
    disableTopology(name);
  }
}

void BrTopologyStatusSm::enableTopology(
    Kel::String8 const& name, Kel::Ptr<Bridging::Topology::TopoStatus const> const& status,
    Relay relay) {
  auto const instance = stpConfig()->stpiConfigIs(instanceNameToStpiName(name));

  // One that the input merge created keeps the instance id of its input.
  auto topology = instance->mstiConfig(name);
  if (!topology) topology = instance->mstiConfigIs(name, mstiNameToInstanceId(name));
  TRACE(2, "Enabling msti topology ", name, " ", topology);
  topology->enabledIs(true);

  // A new machine has written its ports; only its private-VLAN partner needs writing again.
  auto const child = topologyStatusSm(name);
  // A machine stays with the status and topology objects it was built with. If either has been
  // replaced by another object under the same name, the machine is retired and built anew; a
  // change inside the same objects keeps it.
  if (!child || status != child->topologyStatus() || topology != child->mstiConfig()) {
    retireTopologyStatusSm(name);
    topologyStatusSmIs(Kel::noActivity, name, status, bridgingConfig(), stpConfig(), instance,
                       topology, ethIntfStatusDir());
    // Only `all` is reduced. At the first start `none` has to stay `none`, or the partners would
    // be written a second time.
    if (relay == Relay::all) relay = Relay::partners;
  }
  if (relay != Relay::none) relaySecondaryTopology(name, relay == Relay::all);
}

// Retires the machine first, so that it goes even if the name has no spanning-tree configuration.
// The topology entry is kept with its flag cleared, and enableTopology finds it again with its
// instance id.
void BrTopologyStatusSm::disableTopology(Kel::String8 const& name) {
  retireTopologyStatusSm(name);
  auto const instance = stpConfig()->stpiConfig(instanceNameToStpiName(name));
  auto const topology = instance ? instance->mstiConfig(name) : nullptr;
  if (!topology) return;
  TRACE(2, "Disabling msti topology ", name);
  topology->enabledIs(false);
}

void BrTopologyStatusSm::retireTopologyStatusSm(Kel::String8 const& name) {
  auto const child = topologyStatusSm(name);
  if (!child) return;
  // The machine must be told while it is still in the map; after the next line it can no longer be
  // reached by name.
  child->doTopoStatusDeleted();
  topologyStatusSmDel(name);
}

}  // namespace Stp::VellocAgent
