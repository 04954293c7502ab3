// The whole agent between its stand-in peers, with 4094 VLANs on 48 trunks. Times and memory are
// per topology port.

#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Process.h"
#include "bench/Ratio.h"
#include "host/PeerTopology.h"
#include "host/Switch.h"
#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/interface/IntfConfig.h"
#include "platform/interface/IntfStatus.h"
#include "platform/shared-table/BridgingStatus.h"
#include "platform/stp/Input.h"
#include "platform/stp/Status.h"
#include "port-state/MstiPortStatusSm.h"
#include "port-state/MstiStatusSm.h"
#include "topology-status/TopologyStatusConfigSm.h"
#include "topology-status/TopologyStatusSm.h"

namespace Stp {
namespace {

using Bridging::VlanId;

// VLAN IDs run from 1 to 4094, as 802.1Q reserves 0 and 4095. `fullScaleScenario` spells out this
// number and the 48 trunks in its text, so a change here has to be made there too.
constexpr std::size_t vlans = 4094;
constexpr std::size_t trunks = 48;
// 4094 * 48 = 196,512, the divisor behind the per-port figures, even where the measured work
// touches fewer ports.
constexpr std::size_t topologyPorts = vlans * trunks;
constexpr U32 fdbEntries = 100'000;

Quarn::IntfId trunk(std::size_t number) { return Quarn::IntfId(Kel::concat("eth", number)); }

// A switch that is configured and waits to be started.
class FullSwitch : public Host::Switch {
 public:
  // The VLANs come before the trunks, since `addTrunk` joins a trunk to the VLANs that exist by
  // then; the other way round no VLAN would have a port. With `peersOn` false, both peers stay off
  // until the caller turns them on.
  explicit FullSwitch(Version mode, bool peersOn = true) : Switch(nowhere) {
    bridging_->bridgeMacAddrIs(Quarn::EthAddr::fromText("02:00:00:00:00:01"));
    for (std::size_t vid = 1; vid <= vlans; ++vid) bridging_->vlanConfigIs(VlanId(S64(vid)));
    for (U16 number = 1; number <= trunks; ++number) addTrunk(number);
    cli_->forceProtocolVersionIs(mode);
    reports_->hardwareConfiguredIs(true);
    forwardingPeerIs(peersOn);
    enginePeerIs(peersOn);
    settle();
  }

  // This has to stay shorter than the pair's initial MAC move delay: `failPrimary` returns after
  // one such step, and the fail-over is measured without the moves that follow.
  void settle() { advance(0.5); }

  void bringUp() {
    start();
    settle();
  }

  void modeIs(Version mode) {
    cli_->forceProtocolVersionIs(mode);
    settle();
  }

  // The second trunk backs up the first. Its MAC moves begin after `settle` has returned.
  void addPair() {
    auto const pair = cli_->backupIntfConfigIs(trunk(1).stringValue(), trunk(2).stringValue());
    pair->macMoveBurstIs(100);
    pair->initialMacMoveDelayIs(1000);
    // The pair is entered a second time under the name of its backup, so that it can be found from
    // eth2 as well as from eth1.
    cli_->backupToBackupIntfConfigIs(pair->backupIntfName(), pair);
  }

  void learnAddresses() {
    auto const fdb = entity<Crum::Bridging::Status>("bridging/status");
    for (U32 n = 0; n < fdbEntries; ++n) {
      // The low 24 bits of `n` fill the last three bytes, so no two addresses are equal: the last
      // entry, 99,999 or 0x01869F, ends in 01:86:9f. The third byte, 1, keeps them all apart from
      // the bridge's own address.
      Quarn::EthAddr const addr({2, 0, 1, U8(n >> 16), U8(n >> 8), U8(n)});
      // VLANs and trunks are dealt out in turn, both counted from 1. Entry 0 lands in VLAN 1 on
      // eth1, entry 4094 in VLAN 1 again but on eth15. The primary of `addPair`, eth1, gets 2,084
      // of the 100,000.
      fdb->crumFdbStatusIs({U16(n % vlans + 1), addr}, {{}, trunk(n % trunks + 1)});
    }
  }

  void failPrimary() {
    Quarn::IntfId const primary = trunk(1);
    // The trunk leaves the membership of every VLAN, while the pair's configuration and the
    // trunk's own entries stay as they are.
    for (auto const& [vid, vlan] : bridging_->vlanConfig()) vlan->intfDel(primary);
    settle();
  }

  // As the forwarding plane reports them; of all interfaces, or of one.
  std::size_t forwardingPorts(Quarn::IntfId const& only = {}) const {
    std::size_t count = 0;
    for (auto const& [name, topology] : reports_->topoStatus()) {
      for (auto const& [intf, port] : topology->topoPortStatus()) {
        // A default-made ID means no filter, so a call without an argument counts the ports of
        // every interface.
        if (only != Quarn::IntfId() && intf != only) continue;
        if (port->state() == Bridging::Topology::PortState::forwarding) ++count;
      }
    }
    return count;
  }

 private:
  void addTrunk(U16 number) {
    Quarn::IntfId const intf = trunk(number);
    entity<Interface::AllIntfConfigDir>("interface/config/all")->intfConfigIs(intf);
    auto const status = Kel::make<Interface::EthPhyIntfStatus>(intf);
    status->portIdIs(number);
    // The status enters the directory with its port ID already set, so nothing that reads the
    // directory finds the entry without one.
    entity<Interface::EthIntfStatusDir>("interface/status/eth/intf")->intfStatusPut(status);
    bridging_->switchIntfConfigIs(intf)->switchportModeAndNativeVlanIs(
        {Bridging::SwitchportMode::trunk});
    for (auto const& [vid, vlan] : bridging_->vlanConfig()) vlan->intfIs(intf, true);
  }

  // A stream without a buffer starts out bad and drops what is written to it. It is static because
  // the base class receives it before any non-static member of this class is constructed.
  static inline std::ostream nowhere{nullptr};

  // These are looked up through the base class, which is complete by then, and are ready before
  // the constructor's body uses them.
  Kel::Ptr<Bridging::Config> bridging_ = entity<Bridging::Config>("bridging/config");
  Kel::Ptr<Input::Config> cli_ = entity<Input::Config>("stp/input/config/cli");
  Kel::Ptr<Bridging::Topology::Status> reports_ =
      entity<Bridging::Topology::Status>("bridging/topology/status");
};

// The yardstick: the five records that every topology port has, in standard containers.
Bench::Measurement const bareData("the bare data", [](Bench::Run& run) {
  struct Record {
    U64 fields[3];
  };
  using Ports = std::unordered_map<std::string, std::unique_ptr<Record>>;
  // One table per kind of record, each leading from topology name to port name to record: 5 *
  // 196,512 = 982,560 records of 24 bytes.
  std::vector<std::unordered_map<std::string, Ports>> tables(5);
  std::vector<std::string> ports;
  for (std::size_t port = 1; port <= trunks; ++port) ports.push_back(Kel::concat(trunk(port)));

  // The port names are ready beforehand and the tables outlive the measured call, so neither
  // making the names nor freeing the records counts.
  run.once(
      [&] {
        for (auto& table : tables) {
          for (std::size_t vid = 1; vid <= vlans; ++vid) {
            Ports& topology = table["Vl" + std::to_string(vid)];
            // Each record is a heap object of its own, so the yardstick pays for an allocation per
            // record besides the map's nodes.
            for (std::string const& port : ports) topology[port] = std::make_unique<Record>();
          }
        }
      },
      topologyPorts);
});

void checkForwarding(Bench::Run& run, FullSwitch const& device, std::size_t ports) {
  // The count has to match exactly: a port too many fails the check just as a missing one does.
  run.check(device.forwardingPorts() == ports, "the wrong number of ports forwards");
}

Bench::Measurement const bringUp("the bring-up", [](Bench::Run& run) {
  // The constructor has configured every VLAN and trunk before the measured call, which therefore
  // covers the start and its settling alone.
  FullSwitch device(rapidPvstp_);
  run.once([&] { device.bringUp(); }, topologyPorts);
  checkForwarding(run, device, topologyPorts);
});

Bench::Measurement const restart("restart", [](Bench::Run& run) {
  FullSwitch device(rapidPvstp_);
  device.bringUp();
  run.once(
      [&] {
        device.stop();
        device.bringUp();
      },
      topologyPorts);
  checkForwarding(run, device, topologyPorts);
});

Bench::Measurement const changeToMstp("change to mstp", [](Bench::Run& run) {
  FullSwitch device(rapidPvstp_);
  device.bringUp();
  device.stop();
  device.bringUp();
  // Under mstp the VLANs share one topology, so 48 ports forward afterwards instead of 196,512.
  // The time is still divided by 196,512, which keeps it comparable with the bring-up.
  run.once([&] { device.modeIs(mstp_); }, topologyPorts);
  checkForwarding(run, device, trunks);
});

Bench::Measurement const heapGrowth("heap growth", [](Bench::Run& run) {
  FullSwitch device(rapidPvstp_);
  device.bringUp();
  // A round ends in the mode it began in, so the heap is read each time with the same topologies
  // in place.
  auto const changeAndBack = [&] {
    device.modeIs(mstp_);
    device.modeIs(rapidPvstp_);
    return double(Bench::heapBytes());
  };
  // The first round is the baseline, so that what the first visit to mstp leaves allocated does
  // not count as growth. If rounds 2 to 20 take the heap from 200 MB to 202 MB, the figure is
  // 1.01.
  double const first = changeAndBack();
  double last = first;
  for (int round = 2; round <= 20; ++round) last = changeAndBack();
  run.figureIs(last / first);
  checkForwarding(run, device, topologyPorts);
});

Bench::Measurement const failOver("fail-over", [](Bench::Run& run) {
  FullSwitch device(backup_);
  device.addPair();
  device.learnAddresses();
  device.bringUp();
  device.advance(5);  // The primary's own MAC moves.
  // Were eth2 forwarding already, the check after the failure would pass without any take-over.
  run.check(device.forwardingPorts(trunk(2)) == 0, "the backup forwards too soon");
  // Only eth2 has to take over, in 4094 VLANs, yet the time is divided by all 196,512 ports: a
  // fail-over of 196.5 ms comes to 1 microsecond per port.
  run.once([&] { device.failPrimary(); }, topologyPorts);
  run.check(device.forwardingPorts(trunk(2)) == vlans, "the backup has not taken over");
});

// The bring-up in three steps, each measured alone: the backlog, with both peers off; then the
// forwarding plane's reports, on which the agent writes the engine's ports and the port entries;
// last the engine's reports, on which it makes the port machines and opens the ports.
enum class Phase { backlog, reports, engine };

Bench::Measurement phase(Phase measured) {
  return {"a phase of the bring-up", [measured](Bench::Run& run) {
            FullSwitch device(rapidPvstp_, false);
            // All three steps run in the same order whichever is measured, because each builds on
            // the state that the one before has left. Only the matching step goes through
            // `run.once`.
            auto const step = [&](Phase phase, std::function<void()> const& work) {
              if (phase == measured) return run.once(work, topologyPorts);
              work();
            };
            step(Phase::backlog, [&] { device.bringUp(); });
            step(Phase::reports, [&] {
              device.forwardingPeerIs(true);
              device.settle();
            });
            step(Phase::engine, [&] {
              device.enginePeerIs(true);
              device.settle();
            });
            checkForwarding(run, device, topologyPorts);
          }};
}

Bench::Measurement const backlogPhase = phase(Phase::backlog);
Bench::Measurement const reportPhase = phase(Phase::reports);
Bench::Measurement const enginePhase = phase(Phase::engine);

// Bytes per topology port, from the sizes of the objects that every port has.
constexpr std::size_t recordBytes =
    sizeof(Bridging::Topology::TopoPortStatus) + sizeof(Bridging::Topology::TopoPortConfig) +
    sizeof(MstiPortStatus) + sizeof(StpiPortConfig) + sizeof(MstiPortConfig);
constexpr std::size_t machineBytes = sizeof(VellocAgent::MstiPortStatusSm);
// These belong to the peers and not to the agent, but they lie on the same heap, so `tableBytes`
// has to take them off.
constexpr std::size_t peerBytes = 2 * Host::PeerTopology::bytesPerWatch();
// The objects of one topology are shared by its 48 ports. The sum becomes a double before the
// division, which keeps the fraction: 1,000 bytes would come to 20.8 per port and not 20.
constexpr double topologyBytes =
    double(sizeof(Bridging::Topology::TopoConfig) + sizeof(Bridging::Topology::TopoStatus) +
           sizeof(StpiConfig) + sizeof(MstiConfig) + sizeof(StpiStatus) + sizeof(MstiStatus) +
           sizeof(VellocAgent::TopologyStatusSm) + sizeof(VellocAgent::TopologyStatusConfigSm) +
           sizeof(VellocAgent::MstiStatusSm)) /
    trunks;

// Nothing is measured here: wrapping a size known at compile time in a measurement lets it stand
// among the other rows.
Bench::Measurement bytes(double perPort) {
  return {"a size", [perPort](Bench::Run& run) { run.figureIs(perPort); }};
}

// What the heap grows by in the bring-up beyond the objects above: the tables, mostly.
Bench::Measurement const tableBytes("the heap", [](Bench::Run& run) {
  FullSwitch device(rapidPvstp_);
  // Read after the switch has been configured, so that the tables of its input are left out.
  double const before = double(Bench::heapBytes());
  device.bringUp();
  double const grown = double(Bench::heapBytes()) - before;
  // A growth of 393,024,000 bytes would be 2,000 per port, from which the fixed sizes are taken.
  // `sizeof` does not see what an object holds elsewhere on the heap, so that ends up in this
  // remainder too.
  run.figureIs(grown / topologyPorts - double(recordBytes + machineBytes + peerBytes) -
               topologyBytes);
});

// The same switch as a scenario for velloc-host, which plays it from `start` on or not at all.
std::string fullScaleScenario(bool started) {
  // The order matters as it does in `FullSwitch`: VLANs and ports are added before the line that
  // joins them.
  std::string scenario = R"(set bridging/config.bridgeMacAddr 02:00:00:00:00:01
set bridging/topology/status.hardwareConfigured true
for V in 1..4094: add bridging/config.vlanConfig[$V]
for P in 1..48: add interface/config/all.intfConfig[eth$P]
for P in 1..48: add interface/status/eth/intf.intfStatus[eth$P] type=Interface::EthPhyIntfStatus
for P in 1..48: set interface/status/eth/intf.intfStatus[eth$P].portId $P
for P in 1..48: add bridging/config.switchIntfConfig[eth$P]
for P in 1..48: set bridging/config.switchIntfConfig[eth$P].switchportModeAndNativeVlan trunk,1
for V in 1..4094: for P in 1..48: set bridging/config.vlanConfig[$V].intf[eth$P] true
set stp/input/config/cli.forceProtocolVersion rapidPvstp
peer forwarding on
peer engine on
advance 0.5
)";
  if (!started) return scenario;
  // What the checks cost counts against the agent. They sample the ports: every VLAN's count of
  // entries and its last trunk, and every trunk of the last VLAN. The in-process bring-up checks
  // every port; a scenario that did would cost about as much as the bring-up itself.
  return scenario + R"(start
advance 0.5
for V in 1..4094: expect bridging/topology/config.topoConfig[Vl$V].topoPortConfig count 48
for V in 1..4094: expect bridging/topology/status.topoStatus[Vl$V].topoPortStatus[eth48].state forwarding
for P in 1..47: expect bridging/topology/status.topoStatus[Vl4094].topoPortStatus[eth$P].state forwarding
)";
}

// The whole velloc-host process, less the same process that never starts the agent.
Bench::Measurement const wholeProcess("the whole process", [](Bench::Run& run) {
  Bench::Usage const started = Bench::runBeside("velloc-host", "-", fullScaleScenario(true));
  run.check(started.status == 0, "velloc-host failed, or a sampled port does not forward");
  Bench::Usage const idle = Bench::runBeside("velloc-host", "-", fullScaleScenario(false));
  run.check(idle.status == 0, "velloc-host failed without start");
  // The idle process's peak is taken off here, while the two times are handed over separately.
  run.elsewhereIs(started.seconds, idle.seconds, started.peakBytes - idle.peakBytes, topologyPorts);
});

// Most rows are set against the bare data; the restart and the change to mstp are set against the
// bring-up instead. The `share` rows carry no number of their own: they break the bring-up down by
// phase and the memory down by kind of object.
Bench::Rows const rows(
    "full-scale",
    {
        Bench::timeRatio("bring-up in rapidPvstp, per port", bringUp, bareData, 1.5),
        Bench::memoryRatio("peak memory of the bring-up, per port", bringUp, bareData, 1.25),
        Bench::timeRatio("stop and start, per port", restart, bringUp, 0.8),
        Bench::timeRatio("change to mstp, per port", changeToMstp, bringUp, 1),
        Bench::figure("heap after 20 mode changes and back, over that after 1", heapGrowth, 1.01),
        Bench::timeRatio("fail-over of a pair in every VLAN, per port", failOver, bareData, 0.1),
        Bench::share("bring-up, the backlog, per port", &Bench::Reading::seconds, backlogPhase,
                     bareData),
        Bench::share("bring-up, the forwarding plane's reports: the engine's ports and the port "
                     "entries, per port",
                     &Bench::Reading::seconds, reportPhase, bareData),
        Bench::share("bring-up, the engine's reports: the port machines, per port",
                     &Bench::Reading::seconds, enginePhase, bareData),
        Bench::share("bring-up, the backlog, peak memory per port", &Bench::Reading::peakBytes,
                     backlogPhase, bareData),
        Bench::share("bring-up, the forwarding plane's reports, peak memory per port",
                     &Bench::Reading::peakBytes, reportPhase, bareData),
        Bench::share("bring-up, the engine's reports, peak memory per port",
                     &Bench::Reading::peakBytes, enginePhase, bareData),
        Bench::share("bytes per port: the five records", &Bench::Reading::figure,
                     bytes(recordBytes)),
        Bench::share("bytes per port: the port machine and its reactor", &Bench::Reading::figure,
                     bytes(machineBytes)),
        Bench::share("bytes per port: the per-topology objects", &Bench::Reading::figure,
                     bytes(topologyBytes)),
        Bench::share("bytes per port: the stand-in peers' watches", &Bench::Reading::figure,
                     bytes(peerBytes)),
        Bench::share("bytes per port: the tables and the rest of the heap", &Bench::Reading::figure,
                     tableBytes),
        Bench::timeRatio("velloc-host from start until every port forwards, per port", wholeProcess,
                         bareData, 1.5),
        Bench::memoryRatio("velloc-host, peak memory from start on, per port", wholeProcess,
                           bareData, 1.25),
    });

}  // namespace
}  // namespace Stp
