#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/Switch.h"
#include "platform/agent-host/RuskStatus.h"
#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/interface/IntfConfig.h"
#include "platform/interface/IntfStatus.h"
#include "platform/stp/Config.h"
#include "platform/stp/Input.h"
#include "platform/stp/PortModeConfig.h"
#include "platform/stp/Status.h"

namespace RandomTest {

struct Expectation {
  std::string_view rule;
  std::string line;  // An `expect` line of a scenario; none for a check that has held already.
};

using Expectations = std::vector<Expectation>;

// What the database must hold once the agent has come to rest, worked out from the agent's inputs.
// It uses none of the agent's code, so that the two cannot share a mistake.
class Rules {
 public:
  static constexpr std::array modes{Stp::none_, Stp::stp_,    Stp::rstp_,
                                    Stp::mstp_, Stp::backup_, Stp::rapidPvstp_};

  explicit Rules(Host::Switch const& host);

  // To be called before every line that is played.
  void beforeLine(std::string_view line);

  // Some behaviour depends on the past. To be called after every line that has been played; what
  // it returns must hold after that line.
  Expectations observe(std::string_view line);

  // A port entry of the topology configuration has just been made, or its state written, in the
  // middle of a line: whether a rule holds it, and what it breaks, if anything.
  struct WriteVerdict {
    bool isChecked = false;
    std::string broken;
  };
  WriteVerdict checkWrite(Bridging::Topology::TopoConfig const& topology,
                          Bridging::Topology::TopoPortConfig const& port);
  static constexpr std::string_view writeRule =
      "no write lets both sides of a pair in force forward";

  Stp::Version mode() const { return cli_->forceProtocolVersion(); }

  // Whether the agent is ready, in a mode that exists: then all of `atRest` holds, else only
  // `whileWaiting`.
  bool apply() const;

  Expectations atRest() const;
  Expectations whileWaiting() const;

  // Whether the agent has cause to report this error.
  bool mayReport(std::string_view error) const;

  // The parts of the topology configuration that a stop and start, now, may change.
  std::vector<std::string> mayChangeOnRestart() const;

  // What a hitless start, now, must complete.
  Expectations afterHitlessStart() const;

  // Whether a stop and start, now, may bind another external input, whose ports the engine gets.
  bool mayBindAnotherInput() const { return addressesOnOffer().size() > 1; }

 private:
  using Topology = Bridging::Topology::TopoConfig;
  using VlanId = Bridging::VlanId;
  using Vlan = Kel::Ptr<Bridging::VlanConfig const>;

  void expectMapping(Expectations& out, VlanId vid) const;
  void expectPorts(Expectations& out, Topology const& topology) const;
  void expectTreeState(Expectations& out, Topology const& topology,
                       Quarn::IntfId const& intf) const;
  void expectBackupState(Expectations& out, Topology const& topology,
                         Quarn::IntfId const& intf) const;
  void expectPairs(Expectations& out) const;
  void expectPortSettings(Expectations& out) const;
  void followExternalInput();
  Expectations expectCycleKeepsItsPort(std::string_view line);
  Kel::Seconds longestDelayOf(Kel::String8 const& intfName) const;
  void expectNumbers(Expectations& out) const;
  void expectMembership(Expectations& out) const;
  void expectTopologies(Expectations& out) const;
  bool servesAVlan(Kel::Name const& name) const;
  Vlan followedPrimary(Vlan const& secondary) const;
  bool everyTopologyServes() const;
  bool mayChangeOnRestart(Topology const& topology, Quarn::IntfId const& intf) const;

  std::string topologyFor(Vlan const& vlan) const;
  int mstInstance(VlanId vid) const;
  Vlan primaryOf(Vlan const& vlan) const;
  Vlan vlanOf(Topology const& topology) const;
  bool isActive(Vlan const& vlan) const;
  bool isTrunk(Quarn::IntfId const& intf) const;
  std::vector<Quarn::EthAddr> addressesOnOffer() const;
  bool isAtLimit() const;
  U32 portMode(Quarn::IntfId const& intf) const;
  std::vector<Kel::Ptr<Stp::MstiPortStatus const>> decidingStatuses(
      Topology const& topology, Quarn::IntfId const& intf) const;
  bool isInForce(Stp::BackupIntfConfig const& pair) const;

  struct BackupDecision {
    bool forwards;
    bool isChosen;  // Among ports that pairs join together, none of which they let forward.
  };
  std::map<Kel::String8, BackupDecision> backupDecisions(VlanId vid) const;

  Host::Switch const& host_;
  Kel::Ptr<Stp::Input::Config const> cli_;
  Kel::Ptr<Stp::Config const> merged_;
  Kel::Ptr<Stp::Status const> engine_;
  Kel::Ptr<Bridging::Config const> bridging_;
  Kel::Ptr<Bridging::Topology::Config const> config_;
  Kel::Ptr<Bridging::Topology::Status const> reported_;
  Kel::Ptr<Interface::AllIntfConfigDir const> interfaces_;
  Kel::Ptr<Interface::EthIntfStatusDir const> ethernet_;
  Kel::Ptr<Kel::Dir const> portModeDir_;
  Kel::Ptr<Kel::Dir const> inputDir_;

  Expectations expectNoFlushOnTheWay(std::string_view line);
  Expectations expectWaitForDelay(std::string_view line);
  Expectations expectSidesApart() const;
  std::set<Stp::BackupIntfConfig const*> pairsInForceOf(Kel::String8 const& intfName) const;
  bool isWatchedBackupTopology(Topology const& topology) const;

  using PairKey = std::pair<Kel::String8, Kel::String8>;  // Primary and backup.
  std::set<PairKey> pairsInForce() const;

  // The pairs in force after the last line that the agent ran, which a start decides by until
  // its merge has run; and, during a start, those in force now that were not then.
  std::set<PairKey> lastRunPairs_;
  std::set<PairKey> unmergedAtStart_;
  bool isStarting_ = false;

  // What this run of the agent has seen.
  struct Past {
    std::set<VlanId> secondaries;

    // The forwarding ports of backup topologies after the last line, with their flush counters.
    struct Forwarding {
      Kel::Ptr<Bridging::Topology::TopoPortConfig const> port;
      U32 fdbFlush;
    };
    std::map<Bridging::Topology::TopoPortConfig const*, Forwarding> forwarding;

    // Ports that came back beside a partner and wait for a delay, by topology and interface: their
    // pairs, and the partners' entries that were there when they came.
    struct Wait {
      Kel::Ptr<Topology const> topology;
      std::set<Stp::BackupIntfConfig const*> pairs;
      Kel::Ptr<Bridging::Topology::TopoPortConfig const> port;
      std::map<Kel::String8, Kel::Ptr<Bridging::Topology::TopoPortConfig const>> partners;
      Kel::Seconds due;  // At the earliest.
    };
    using PortKey = std::pair<Kel::Name, Kel::String8>;  // Topology and interface.
    std::map<PortKey, Wait> waits;

    // The backup topologies after the last line, and their entries: whether each forwarded, and
    // until when it may have waited for a delay of its own, at the latest.
    struct BackupPort {
      Kel::Ptr<Bridging::Topology::TopoPortConfig const> entry;
      bool forwards;
      Kel::Seconds mayWaitUntil;
    };
    std::map<PortKey, BackupPort> backupPorts;
    std::map<Kel::Name, Kel::Ptr<Topology const>> backupTopologies;
    Kel::Seconds lineStart = 0;

    // The external input that the merge follows.
    Kel::Ptr<Stp::Input::ExternalConfig const> externalInput;

    // The port entries of each backup topology after the last line.
    struct CyclePort {
      Kel::Ptr<Bridging::Topology::TopoPortConfig const> entry;
      bool forwards;
      Kel::Seconds waitsUntil;  // At the latest, for a delay that it got when it came.
    };
    std::map<Kel::Name, std::map<Kel::String8, CyclePort>> cyclePorts;
    std::set<Kel::String8> interfaces;  // In "interface/config/all" after the last line.
  };
  Past past_;
};

}  // namespace RandomTest
