#include "Stp/VellocNaming.h"
#include "agent/common/StringSet.h"
#include "agent/common/Trace.h"
#include "platform/stp/Names.h"
#include "topology-config/StpConfigSm.h"

namespace Stp::VellocAgent {

using Bridging::VlanId;
using Bridging::Topology::PortState;

namespace {

constexpr std::size_t mstRecordSize = 4;
constexpr InstanceId maxMstInstance = 4094;

U16 bigEndian16(std::string_view bytes) {
  return static_cast<U16>(static_cast<U8>(bytes[0]) << 8 | static_cast<U8>(bytes[1]));
}

bool hasExactlyMstTopologies(Bridging::Topology::Config const& config, StringSet const& expected) {
  for (auto const& [name, isMember] : expected.string()) {
    if (!config.topoConfig(name)) return false;
  }
  for (auto const& [name, topo] : config.topoConfig()) {
    if (!expected.string(name) && isMstiInstanceName(name, true)) return false;
  }
  return true;
}

// The VLANs are unmapped first, so that none is ever mapped to a topology that is gone.
void cleanUpMatchingTopologies(Bridging::Topology::Config& config,
                               bool (*matches)(Kel::String8 const&)) {
  for (auto const& [vid, topo] : config.vidToTopoMap()) {
    if (matches(topo->name())) {
      TRACE(2, "StpConfigSm::cleanUp unmapping ", topo->name());
      config.vidToTopoMapDel(vid);
    } else {
      TRACE(2, "StpConfigSm::cleanUpMst skipping ", topo->name());
    }
  }
  for (auto const& [name, topo] : config.topoConfig()) {
    if (matches(name)) {
      TRACE(2, "StpConfigSm::cleanUpMst(2) deleting ", name);
      config.topoConfigDel(name);
    } else {
      TRACE(2, "StpConfigSm::cleanUpMst(2) skipping ", name);
    }
  }
}

}  // namespace

// Identifiers go on above those that survived a restart. The forwarding plane's count too: it may
// still report a topology that has gone, and would take a new one of that name and identifier for
// it.
void StpConfigSm::doInitTopoConfigCreationNonce() {
  TRACE_ENTRY();
  auto const goAbove = [this](auto const& topologies) {
    for (auto const& [name, topo] : topologies) {
      if (topo->nonce() >= topoConfigCreationNonce()) topoConfigCreationNonceIs(topo->nonce() + 1);
    }
  };
  goAbove(brTopoConfig()->topoConfig());
  goAbove(brTopoStatus()->topoStatus());
}

StpConfigSm::TopoConfigPtr StpConfigSm::ensureTopoConfig(Kel::Name const& name,
                                                         PortState defaultState) {
  if (auto topo = brTopoConfig()->topoConfig(name)) return topo;
  auto topo = brTopoConfig()->topoConfigIs(name, topoConfigCreationNonce(), defaultState, false);
  topoConfigCreationNonceInc(1U);
  return topo;
}

// Runs before the counter of identifiers is initialised, which then takes this one into account.
void StpConfigSm::doCreateNoStpTopo() {
  TRACE_ENTRY();
  if (brTopoConfig()->topoConfig(noStpInstanceName)) return;
  brTopoConfig()->topoConfigIs(noStpInstanceName, topoConfigCreationNonce(), PortState::forwarding,
                               false);
}

void StpConfigSm::doSyncUpGlobalTopology(Kel::String name, PortState state) {
  TRACE_ENTRY(" name: ", name, " state:", state);
  ensureTopoConfig(name, state);
  doSyncUpVlanTopoMappings();
}

void StpConfigSm::handleMstConfigSpec() {
  TRACE_ENTRY();
  if (!initialized() || !isMode(mstp_)) return;
  doCleanUpMstTopologies();
  doSyncUpMstTopologies(true);
}

// The trees of a region depend on each other, so they are kept or rebuilt all together.
void StpConfigSm::doSyncUpMstTopologies(bool protocolVersionChanged) {
  TRACE_ENTRY(" versionChanged:", protocolVersionChanged);
  Version const version = forceProtocolVersion();
  KEL_ASSERT(version == Stp::stp_ || version == Stp::rstp_ || version == Stp::mstp_);

  StringSet const expected = expectedMstTopologies();
  if (protocolVersionChanged || !hasExactlyMstTopologies(*brTopoConfig(), expected)) {
    doCleanUpMstTopologies();
    for (auto const& [name, isMember] : expected.string()) {
      ensureTopoConfig(name, PortState::blocking);
    }
  }
  TRACE(2, "syncUpMstTopos: refreshing vlan topos");
  doSyncUpVlanTopoMappings();
}

StringSet StpConfigSm::expectedMstTopologies() {
  StringSet expected;
  if (isMode(mstp_)) {
    doRefreshVidToMstiMap();
    for (auto const& [vid, name] : vidToMstiMap()) {
      TRACE(2, "doSyncUpMstTopologies: adding msti ", name, " to expected list");
      expected.stringIs(name, true);
    }
  }
  expected.stringIs(cistInstanceName, true);
  return expected;
}

void StpConfigSm::doRefreshVidToMstiMap() {
  TRACE_ENTRY();
  vidToMstiMapDelAll();
  std::string_view records = stpConfig()->mstConfigSpec().vlanList.view();
  for (; records.size() >= mstRecordSize; records.remove_prefix(mstRecordSize)) {
    U16 const vlan = bigEndian16(records);
    InstanceId const instance = bigEndian16(records.substr(2));
    if (!VlanId::isValid(vlan) || instance == 0 || instance > maxMstInstance) {
      TRACE(2, "doRefreshVidToMstiMap: skipping ", vlan, " ", instance, ": out of range");
      continue;
    }
    vidToMstiMapIs(VlanId(vlan), instanceIdToMstiName(instance));
    TRACE(2, "doRefreshVidToMstiMap: adding ", vlan, " ", instance);
  }
}

void StpConfigSm::doCleanUpMstTopologies() {
  TRACE_ENTRY();
  cleanUpMatchingTopologies(*brTopoConfig(), isAnyMstiInstanceName);
}

void StpConfigSm::doCleanUpPvstTopologies() {
  TRACE_ENTRY();
  cleanUpMatchingTopologies(*brTopoConfig(), isPvstInstanceName);
  noStpVlanConfigDelAll();
}

void StpConfigSm::doCleanUpBackupTopologies() {
  TRACE_ENTRY();
  cleanUpMatchingTopologies(*brTopoConfig(), isBackupInstanceName);
}

// Everything on "NoStp" forwards, so a VLAN that is to get a spanning tree leaves it at once.
void StpConfigSm::doCleanUpNoStpTopology() {
  TRACE_ENTRY();
  auto const noStp = brTopoConfig()->topoConfig(noStpInstanceName);
  for (auto const& [vid, topo] : brTopoConfig()->vidToTopoMap()) {
    if (topo != noStp || isDisabled(vid)) continue;
    auto const vlanConfig = brConfig()->vlanConfig(vid);
    if (!vlanConfig || !vlanConfig->forceNoStp()) brTopoConfig()->vidToTopoMapDel(vid);
  }
}

void StpConfigSm::doUnmapTopoConfig(TopoConfigPtr const& topoConfig, VlanId vid) {
  TRACE(8, "void Stp::VellocAgent::StpConfigSm::doUnmapTopoConfig(const Ptr&, Bridging::VlanId)",
        " topoConfig:", topoConfig, " vid:", vid);
  KEL_ASSERT(topoConfig);
  if (brTopoConfig()->vidToTopoMap(vid) == topoConfig) brTopoConfig()->vidToTopoMapDel(vid);
}

}  // namespace Stp::VellocAgent
