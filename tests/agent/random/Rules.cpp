#include "tests/agent/random/Rules.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/kel/ActivityManager.h"

namespace RandomTest {

using Bridging::Topology::PortState;
using Kel::concat;
using Quarn::IntfId;

namespace {

constexpr std::string_view configPath = "bridging/topology/config";

std::map<Stp::PortState, PortState> const stateFor{
    {Stp::PortState::discarding, PortState::blocking},
    {Stp::PortState::learning, PortState::learning},
    {Stp::PortState::forwarding, PortState::forwarding}};

template <class Value>
void expect(Expectations& out, std::string_view rule, std::string const& path, Value const& value) {
  out.push_back({rule, concat("expect ", path, ' ', value)});
}

std::string topologyPath(Kel::Name const& name) {
  return concat(configPath, ".topoConfig[", name, ']');
}

// Whether a port that waits for its pre-emption delay may be let in early after the line: a new
// bridge address cuts every delay short, and port modes set one after the other are each decided
// at once.
bool endsDelays(std::string_view line) {
  bool const setsModes = line.starts_with("for ") && line.find("stp/portMode") != line.npos;
  return setsModes || line.find("bridgeMacAddr") != line.npos ||
         line.find(".bridgeAddr") != line.npos;
}

std::string portPath(Kel::Name const& topology, Kel::String8 const& intf) {
  return concat(topologyPath(topology), ".topoPortConfig[", intf, ']');
}

void expectState(Expectations& out, std::string_view rule, Kel::Entity const& topology,
                 IntfId const& intf, PortState state) {
  expect(out, rule, portPath(topology.name(), intf.stringValue()) + ".state", state);
}

// Only the tree without spanning tree forwards before the engine has decided.
PortState defaultState(Bridging::Topology::TopoConfig const& topology) {
  return topology.name() == "NoStp" ? PortState::forwarding : PortState::blocking;
}

}  // namespace

Rules::Rules(Host::Switch const& host)
    : host_(host),
      cli_(host.entity<Stp::Input::Config>("stp/input/config/cli")),
      merged_(host.entity<Stp::Config>("stp/config")),
      engine_(host.entity<Stp::Status>("stp/status")),
      bridging_(host.entity<Bridging::Config>("bridging/config")),
      config_(host.entity<Bridging::Topology::Config>(configPath)),
      reported_(host.entity<Bridging::Topology::Status>("bridging/topology/status")),
      interfaces_(host.entity<Interface::AllIntfConfigDir>("interface/config/all")),
      ethernet_(host.entity<Interface::EthIntfStatusDir>("interface/status/eth/intf")),
      portModeDir_(host.entity<Kel::Dir>("stp/portMode")),
      inputDir_(host.entity<Kel::Dir>("stp/input/config")) {}

void Rules::beforeLine(std::string_view line) {
  isStarting_ = !host_.agent() && line == "start";
  unmergedAtStart_.clear();
  if (!isStarting_) return;
  for (PairKey const& pair : pairsInForce()) {
    if (!lastRunPairs_.contains(pair)) unmergedAtStart_.insert(pair);
  }
}

Expectations Rules::observe(std::string_view line) {
  // The command line's configuration may be created anew.
  if (auto const cli = host_.entity<Stp::Input::Config>("stp/input/config/cli")) cli_ = cli;
  isStarting_ = false;

  if (!host_.agent()) {
    past_ = Past();
    return {};
  }
  lastRunPairs_ = pairsInForce();

  for (auto const& [vid, vlan] : bridging_->vlanConfig()) {
    if (Vlan const primary = primaryOf(vlan)) {
      past_.secondaries.insert(vid);
    }
  }
  followExternalInput();
  Expectations cycles = expectCycleKeepsItsPort(line);
  Expectations out = expectNoFlushOnTheWay(line);
  out.insert(out.end(), cycles.begin(), cycles.end());
  Expectations waits = expectWaitForDelay(line);
  out.insert(out.end(), waits.begin(), waits.end());
  Expectations apart = expectSidesApart();
  out.insert(out.end(), apart.begin(), apart.end());
  return out;
}

// The backup topology of a configured VLAN, while the agent is ready in backup mode: there the
// pairs decide the ports.
bool Rules::isWatchedBackupTopology(Topology const& topology) const {
  return host_.agent() && mode() == Stp::backup_ && apply() &&
         topology.name().view().starts_with("Bkup") && vlanOf(topology);
}

std::set<Rules::PairKey> Rules::pairsInForce() const {
  std::set<PairKey> pairs;
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    if (isInForce(*pair)) pairs.insert({pair->name(), pair->backupIntfName()});
  }
  return pairs;
}

// Whatever the order of its writes, the agent never lets both sides of a pair in force forward,
// unless port mode 1 holds one of them. A start decides by the last run's pairs until its merge
// has run, so a pair that came into force while the agent was stopped may forward on both sides,
// as the hardware had it, until the merge enters it.
Rules::WriteVerdict Rules::checkWrite(Topology const& topology,
                                      Bridging::Topology::TopoPortConfig const& port) {
  WriteVerdict verdict;
  if (port.state() != PortState::forwarding || !topology.name().view().starts_with("Bkup")) {
    return verdict;
  }
  // Without the command line's configuration no pair is in force.
  auto const cli = host_.entity<Stp::Input::Config>("stp/input/config/cli");
  if (!cli) return verdict;
  cli_ = cli;
  if (!host_.agent() || mode() != Stp::backup_ || !vlanOf(topology) ||
      portMode(port.intfId()) == 1) {
    return verdict;
  }
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    Kel::String8 const& backup = pair->backupIntfName();
    bool const isSide = primary == port.name() || backup == port.name();
    if (!isSide || !isInForce(*pair)) continue;
    Kel::String8 const& partner = primary == port.name() ? backup : pair->name();
    auto const other = topology.topoPortConfig(IntfId(partner));
    if (!other || portMode(other->intfId()) == 1) continue;
    auto const merged = merged_->backupIntfConfig(pair->name());
    bool const isUnmerged = isStarting_ && unmergedAtStart_.contains({pair->name(), backup}) &&
                            !(merged && merged->backupIntfName() == backup);
    if (isUnmerged) continue;
    verdict.isChecked = true;
    if (other->state() == PortState::forwarding) {
      verdict.broken = concat(portPath(topology.name(), port.name()), " forwards beside ", partner);
      return verdict;
    }
  }
  return verdict;
}

// After every line, as within it: see `checkWrite`.
Expectations Rules::expectSidesApart() const {
  constexpr std::string_view rule = "no pair in force forwards on both sides after a line";
  Expectations out;
  for (auto const& [name, topology] : config_->topoConfig()) {
    if (!isWatchedBackupTopology(*topology)) continue;
    VlanId const vid = vlanOf(*topology)->vlanId();
    for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
      if (!isInForce(*pair)) continue;
      auto const primaryPort = topology->topoPortConfig(IntfId(primary));
      auto const backupPort = topology->topoPortConfig(IntfId(pair->backupIntfName()));
      if (!primaryPort || !backupPort || portMode(primaryPort->intfId()) == 1 ||
          portMode(backupPort->intfId()) == 1) {
        continue;
      }
      bool const both = primaryPort->state() == PortState::forwarding &&
                        backupPort->state() == PortState::forwarding;
      if (!both) {
        out.push_back({rule, ""});
        continue;
      }
      auto const& blocked = pair->backupPreferredVlans(vid) ? primaryPort : backupPort;
      expect(out, rule, portPath(name, blocked->name()) + ".state", PortState::blocking);
    }
  }
  return out;
}

// A port whose entry comes back beside a partner, where each of its pairs lets it forward, is held
// back for the longest delay among its pairs whose primary is not in its decided state: a pair of
// which it is the primary, as its entry comes blocking, and one whose primary forwarded as the port
// came. Meanwhile the decisions of other ports leave it out while a partner is there, and let it in
// at once when none is. Followed where nothing else decides:
// - the port is the only one to come into a topology that was there before, none of its partners
//   went with it, and port mode 1 does not hold it; a primary that it backs up counts only where no
//   other port of the topology went on the line or may have waited for a delay, so that it
//   forwarded as before the line;
// - no partner comes meanwhile; one that waits for a delay of its own decides only itself when it
//   is let in;
// - the lines meanwhile change VLANs, pairs other than its own, or port modes, or let time pass,
//   and its pairs stay in force.
Expectations Rules::expectWaitForDelay(std::string_view line) {
  constexpr std::string_view rule = "a primary that comes back waits for its delay";
  Expectations out;
  Kel::Seconds const now = Kel::now();
  auto& watches = past_.waits;
  bool const keeps = !endsDelays(line);
  // The pair machine decides its own pair at once when the pair comes, goes or changes the VLANs
  // that prefer its backup.
  auto const namesOne = [&](std::set<Stp::BackupIntfConfig const*> const& pairs) {
    return std::any_of(pairs.begin(), pairs.end(), [&](Stp::BackupIntfConfig const* pair) {
      std::string const entry = concat("backupIntfConfig[", pair->name(), ']');
      std::size_t const at = line.find(entry);
      if (at == std::string_view::npos) return false;
      std::string_view const rest = line.substr(at + entry.size());
      bool const isWhole = (line.starts_with("add ") || line.starts_with("del ")) &&
                           (rest.empty() || rest.front() == ' ');
      return isWhole || rest.starts_with(".backupPreferredVlans");
    });
  };
  auto const partnerOf = [](Stp::BackupIntfConfig const& pair, Kel::String8 const& side) {
    return pair.name() == side ? pair.backupIntfName() : pair.name();
  };
  for (auto watch = watches.begin(); watch != watches.end();) {
    auto const& [key, wait] = *watch;
    auto const topology = config_->topoConfig(key.first);
    bool holds = keeps && topology && topology == wait.topology &&
                 isWatchedBackupTopology(*topology) && pairsInForceOf(key.second) == wait.pairs &&
                 !namesOne(wait.pairs) && portMode(IntfId(key.second)) != 1 &&
                 topology->topoPortConfig(IntfId(key.second)) == wait.port && now < wait.due;
    bool isBeside = false;
    for (auto const& [partner, entry] : wait.partners) {
      auto const there = holds ? topology->topoPortConfig(IntfId(partner)) : nullptr;
      holds = holds && (!there || there == entry);
      isBeside = isBeside || there;
    }
    // Only while the pairs are still those of the start, whose entries then live on.
    for (auto pair = wait.pairs.begin(); holds && pair != wait.pairs.end(); ++pair) {
      Kel::String8 const partner = partnerOf(**pair, key.second);
      holds = wait.partners.contains(partner) || !topology->topoPortConfig(IntfId(partner));
    }
    if (holds) {
      expect(out, rule, portPath(key.first, key.second) + ".state",
             isBeside ? PortState::blocking : PortState::forwarding);
    }
    watch = holds ? std::next(watch) : watches.erase(watch);
  }

  decltype(past_.backupPorts) seen;
  decltype(past_.backupTopologies) topologies;
  for (auto const& [name, topology] : config_->topoConfig()) {
    if (!isWatchedBackupTopology(*topology)) continue;
    topologies[name] = topology;
    std::vector<Kel::String8> arrived;
    bool isCalm = true;  // No port came out of the topology, and none may wait for a delay.
    for (auto const& [key, before] : past_.backupPorts) {
      if (key.first != name) continue;
      isCalm = isCalm && before.mayWaitUntil < past_.lineStart &&
               topology->topoPortConfig(IntfId(key.second)) == before.entry;
    }
    for (auto const& [intf, port] : topology->topoPortConfig()) {
      auto const before = past_.backupPorts.find({name, port->name()});
      bool const wasThere = before != past_.backupPorts.end() && before->second.entry == port;
      if (!wasThere) arrived.push_back(port->name());
      Kel::Seconds const mayWaitUntil =
          wasThere ? before->second.mayWaitUntil : now + longestDelayOf(port->name());
      seen[{name, port->name()}] = {port, port->state() == PortState::forwarding, mayWaitUntil};
    }
    auto const existed = past_.backupTopologies.find(name);
    if (existed == past_.backupTopologies.end() || existed->second != topology ||
        arrived.size() != 1 || !keeps) {
      continue;
    }
    Kel::String8 const& returned = arrived.front();
    VlanId const vid = vlanOf(*topology)->vlanId();
    auto const pairs = pairsInForceOf(returned);
    if (namesOne(pairs) || portMode(IntfId(returned)) == 1) continue;
    Past::Wait wait{topology, pairs, topology->topoPortConfig(IntfId(returned)), {}, 0};
    bool isFollowed = true;
    U32 delay = 0;
    for (Stp::BackupIntfConfig const* pair : pairs) {
      Kel::String8 const partner = partnerOf(*pair, returned);
      auto const entry = topology->topoPortConfig(IntfId(partner));
      auto const before = past_.backupPorts.find({name, partner});
      // A partner that went with the line may have gone before the port came or after it.
      bool const hasLeft = before != past_.backupPorts.end() && before->second.entry != entry;
      isFollowed = isFollowed && !hasLeft;
      if (!entry || hasLeft) continue;
      wait.partners[partner] = entry;
      bool const isPrimary = pair->name() == returned;
      bool const letsIt = pair->backupPreferredVlans(vid) != isPrimary;
      isFollowed = isFollowed && letsIt;
      // Its pairs let it forward and block the partners, so a primary that the port backs up
      // differs from its decided state where it forwarded when the port came: as before the line,
      // where nothing else in the topology changed on it.
      bool const primaryDiffers = isPrimary || (isCalm && before->second.forwards);
      if (primaryDiffers) delay = std::max<U32>(delay, pair->preemptionDelay());
    }
    if (!isFollowed || delay == 0) continue;
    wait.due = past_.lineStart + delay * 0.001;
    if (now < wait.due) expect(out, rule, portPath(name, returned) + ".state", PortState::blocking);
    watches[{name, returned}] = std::move(wait);
  }
  past_.backupPorts = std::move(seen);
  past_.backupTopologies = std::move(topologies);
  past_.lineStart = now;
  return out;
}

// A start takes the first external input in the directory's order. A running agent keeps the one
// that it has while that stays in the directory, and else takes the first that is there.
void Rules::followExternalInput() {
  auto& followed = past_.externalInput;
  if (followed && inputDir_->entityPtr(followed->name()) == followed.get()) return;
  followed = nullptr;
  for (auto const& [name, input] : inputDir_->entityPtr()) {
    if (name == "cli" || name == "cliReq") continue;
    followed = Kel::dynamicCast<Stp::Input::ExternalConfig const>(input);
    if (followed) return;
  }
}

// Of ports that pairs join together, none of which they let forward, one that forwarded before the
// line goes on forwarding, else the first by name, whatever the line changed: pairs that change
// together are decided once. An interface that has just come back forwarded as a side of no pair,
// and counts only where no other port forwarded. Followed while the agent is ready, in groups where
// no side is held by port mode 1 or may still wait for the delay that it got when its entry came,
// and where at most one entry came with the line: entries come one at a time, each decided as it
// comes, in an order that the line does not show.
Expectations Rules::expectCycleKeepsItsPort(std::string_view line) {
  Expectations out;
  Kel::Seconds const now = Kel::now();
  std::set<Kel::String8> present;
  for (auto const& [intf, config] : interfaces_->intfConfig()) present.insert(intf.stringValue());
  auto const hasReturned = [&](Kel::String8 const& side) {
    return present.contains(side) && !past_.interfaces.contains(side);
  };
  // Several port modes in one line are merged one after the other, and each decides at once.
  bool const isSeveral = line.starts_with("for ") && line.find("stp/portMode") != line.npos;
  decltype(past_.cyclePorts) ports;
  for (auto const& [name, topology] : config_->topoConfig()) {
    if (mode() != Stp::backup_ || !name.view().starts_with("Bkup")) continue;
    auto const before = past_.cyclePorts.find(name);
    auto const beforeOf = [&](Kel::String8 const& side) -> Past::CyclePort const* {
      if (before == past_.cyclePorts.end()) return nullptr;
      auto const port = before->second.find(side);
      return port != before->second.end() ? &port->second : nullptr;
    };
    for (auto const& [intf, port] : topology->topoPortConfig()) {
      Past::CyclePort const* const was = beforeOf(port->name());
      bool const isSame = was && was->entry == port;
      ports[name][port->name()] = {port, port->state() == PortState::forwarding,
                                   isSame ? was->waitsUntil : now + longestDelayOf(port->name())};
    }
    Vlan const vlan = vlanOf(*topology);
    if (isSeveral || !apply() || !vlan || before == past_.cyclePorts.end()) continue;

    auto const decisions = backupDecisions(vlan->vlanId());
    std::set<Kel::String8> seen;
    for (auto const& [first, decision] : decisions) {
      if (!decision.isChosen || seen.contains(first)) continue;
      std::set<Kel::String8> group{first};
      for (std::size_t size = 0; size != group.size();) {
        size = group.size();
        for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
          Kel::String8 const& backup = pair->backupIntfName();
          if (!isInForce(*pair) || !(group.contains(primary) || group.contains(backup))) continue;
          for (Kel::String8 const& side : {primary, backup}) {
            if (decisions.contains(side)) group.insert(side);
          }
        }
      }
      seen.insert(group.begin(), group.end());
      auto const isHeld = [&](Kel::String8 const& side) { return portMode(IntfId(side)) == 1; };
      auto const mayWait = [&](Kel::String8 const& side) {
        return now < ports[name].at(side).waitsUntil;
      };
      auto const hasArrived = [&](Kel::String8 const& side) {
        Past::CyclePort const* const was = beforeOf(side);
        return !was || was->entry != ports[name].at(side).entry;
      };
      // An entry that leaves beside one that comes is decided in the forwarding plane's order.
      std::set<Kel::String8> left;
      for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
        Kel::String8 const& backup = pair->backupIntfName();
        if (!isInForce(*pair)) continue;
        for (auto const& [side, partner] :
             {std::pair(primary, backup), std::pair(backup, primary)}) {
          if (group.contains(side) && beforeOf(partner) && !ports[name].contains(partner)) {
            left.insert(partner);
          }
        }
      }
      auto const arrived = std::count_if(group.begin(), group.end(), hasArrived);
      if (arrived + static_cast<S64>(left.size()) > 1 ||
          std::any_of(group.begin(), group.end(), isHeld) ||
          std::any_of(group.begin(), group.end(), mayWait)) {
        continue;
      }
      auto const forwarded = [&](Kel::String8 const& side) {
        Past::CyclePort const* const was = beforeOf(side);
        return was && was->forwards;
      };
      auto kept = std::find_if(group.begin(), group.end(), [&](Kel::String8 const& side) {
        return forwarded(side) && !hasReturned(side);
      });
      if (kept == group.end()) kept = std::find_if(group.begin(), group.end(), forwarded);
      if (kept == group.end()) kept = group.begin();
      expect(out, "a cycle keeps the port that forwards", portPath(name, *kept) + ".state",
             PortState::forwarding);
    }
  }
  past_.cyclePorts = std::move(ports);
  past_.interfaces = std::move(present);
  return out;
}

// The longest pre-emption delay of the pairs in force of which the interface is a side: what a
// port entry that comes may wait for, whatever its pairs do meanwhile.
Kel::Seconds Rules::longestDelayOf(Kel::String8 const& intfName) const {
  U32 delay = 0;
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    bool const isSide = primary == intfName || pair->backupIntfName() == intfName;
    if (isSide && isInForce(*pair)) delay = std::max<U32>(delay, pair->preemptionDelay());
  }
  return delay * 0.001;
}

// The pairs in force that the interface is a side of.
std::set<Stp::BackupIntfConfig const*> Rules::pairsInForceOf(Kel::String8 const& intfName) const {
  std::set<Stp::BackupIntfConfig const*> pairs;
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    bool const isSide = primary == intfName || pair->backupIntfName() == intfName;
    if (isSide && isInForce(*pair)) pairs.insert(pair.get());
  }
  return pairs;
}

// A port that forwards before and after a line that lets no time pass was not blocked on the way.
// Blocking a forwarding port of a backup topology flushes it, so its counter shows that. Not across
// a start, which decides by the last run's pairs until its merge has run, and so may block for a
// moment a port that a pair made while the agent was stopped lets forward.
Expectations Rules::expectNoFlushOnTheWay(std::string_view line) {
  Expectations out;
  decltype(past_.forwarding) forwarding;
  bool const isInstant = !line.starts_with("advance");
  for (auto const& [name, topology] : config_->topoConfig()) {
    if (mode() != Stp::backup_ || !name.view().starts_with("Bkup")) continue;
    for (auto const& [intf, port] : topology->topoPortConfig()) {
      if (port->state() != PortState::forwarding) continue;
      forwarding[port.get()] = {port, port->fdbFlush()};
      auto const before = past_.forwarding.find(port.get());
      if (isInstant && before != past_.forwarding.end() &&
          before->second.fdbFlush != port->fdbFlush()) {
        expect(out, "a side that goes on forwarding is not blocked on the way",
               portPath(name, port->name()) + ".fdbFlush", before->second.fdbFlush);
      }
    }
  }
  past_.forwarding = std::move(forwarding);
  return out;
}

bool Rules::apply() const {
  bool const hasAddress =
      bridging_->bridgeMacAddr() != Quarn::EthAddr() || merged_->bridgeAddr() != Quarn::EthAddr();
  return hasAddress && reported_->hardwareConfigured() &&
         std::count(modes.begin(), modes.end(), mode()) > 0;
}

// While the agent waits for its forwarding plane or a bridge address, the mode's topologies, trap
// flags and pairs wait with it, and so do the VLANs, except those that something else has had
// re-mapped meanwhile; the same in a mode that does not exist. What is decided all the same: the
// mode is published at once, "NoStp" is there from the start, no VLAN is left on a topology that
// has gone, the ports' settings are merged, and the ports of every tree that there is follow the
// engine. The pairs' machines and the links of private VLANs are brought up to date only once the
// agent is ready, so backup topologies and those of VLANs that have been secondaries in this run
// wait too.
Expectations Rules::whileWaiting() const {
  Expectations out;
  expect(out, "the mode is published at once", "stp/config.version", mode());
  expect(out, "there is always a topology without spanning tree", topologyPath("NoStp"), "NoStp");
  for (auto const& [vid, topology] : config_->vidToTopoMap()) {
    expect(out, "a VLAN's topology is not one that has gone",
           concat(configPath, ".vidToTopoMap[", vid, ']'), topologyPath(topology->name()));
  }
  expectNumbers(out);
  expectPortSettings(out);
  for (auto const& [name, topology] : config_->topoConfig()) {
    Vlan const vlan = vlanOf(*topology);
    if (!name.view().starts_with("Bkup") && !(vlan && past_.secondaries.contains(vlan->vlanId()))) {
      expectPorts(out, *topology);
    }
  }
  return out;
}

Expectations Rules::atRest() const {
  Expectations out;
  for (auto const& [vid, vlan] : bridging_->vlanConfig()) expectMapping(out, vid);
  for (auto const& [vid, topology] : config_->vidToTopoMap()) {
    if (!bridging_->vlanConfig(vid)) expectMapping(out, vid);
  }
  expectPairs(out);
  expectPortSettings(out);
  expectNumbers(out);
  expectMembership(out);
  expectTopologies(out);
  for (auto const& [name, topology] : config_->topoConfig()) expectPorts(out, *topology);
  return out;
}

// In the per-VLAN modes a topology that no VLAN needs would only hold room under the limit. In
// rapidPvstp a primary that a secondary follows has its tree, active or not, unless there is no
// room for it.
void Rules::expectTopologies(Expectations& out) const {
  if (mode() != Stp::backup_ && mode() != Stp::rapidPvstp_) return;
  for (auto const& [name, topology] : config_->topoConfig()) {
    if (!servesAVlan(name)) {
      expect(out, "only a topology that serves a VLAN exists", topologyPath(name), "absent");
    }
  }
  if (isAtLimit() && everyTopologyServes()) return;
  for (auto const& [vid, vlan] : bridging_->vlanConfig()) {
    if (Vlan const primary = followedPrimary(vlan)) {
      std::string const name = topologyFor(primary);
      expect(out, "a primary that a secondary follows has its tree", topologyPath(name), name);
    }
  }
}

// "NoStp", a configured VLAN's topology, or the tree of a primary that a secondary follows.
bool Rules::servesAVlan(Kel::Name const& name) const {
  if (name == "NoStp") return true;
  for (auto const& [vid, vlan] : bridging_->vlanConfig()) {
    auto const mapped = config_->vidToTopoMap(vid);
    if (mapped && mapped->name() == name) return true;
    Vlan const primary = followedPrimary(vlan);
    if (primary && topologyFor(primary) == name.view()) return true;
  }
  return false;
}

// The primary whose tree decides a secondary's ports but its trunks: in rapidPvstp, that of an
// active secondary with a topology of its own, if both VLANs run spanning tree.
Rules::Vlan Rules::followedPrimary(Vlan const& secondary) const {
  Vlan const primary = primaryOf(secondary);
  if (mode() != Stp::rapidPvstp_ || !primary || !isActive(secondary)) return nullptr;
  std::string const own = topologyFor(secondary);
  bool const bothRun = own == concat("Vl", secondary->vlanId()) &&
                       topologyFor(primary) == concat("Vl", primary->vlanId());
  return bothRun && config_->topoConfig(own) ? primary : nullptr;
}

bool Rules::everyTopologyServes() const {
  for (auto const& [name, topology] : config_->topoConfig()) {
    if (!servesAVlan(name)) return false;
  }
  return true;
}

// On the border the engine learns the active VLANs of each interface that it asks about, and
// nothing else, whatever an earlier run left.
void Rules::expectMembership(Expectations& out) const {
  std::set<IntfId> interfaces;
  for (auto const& [intf, isDesired] : engine_->vlanMembershipDesired()) interfaces.insert(intf);
  for (auto const& [intf, membership] : engine_->vlanMembership()) interfaces.insert(intf);
  bool const isBorder = mode() == Stp::mstp_ && cli_->mstPvstBorder();
  for (IntfId const& intf : interfaces) {
    std::vector<VlanId> vids;
    for (auto const& [vid, vlan] : bridging_->vlanConfig()) {
      if (isBorder && engine_->vlanMembershipDesired(intf) && isActive(vlan) && vlan->intf(intf)) {
        vids.push_back(vid);
      }
    }
    constexpr std::string_view rule = "the border membership is that of the active VLANs";
    std::string const path = concat("stp/status.vlanMembership[", intf.stringValue(), ']');
    if (vids.empty()) {
      expect(out, rule, path, "absent");
      continue;
    }
    expect(out, rule, path + ".vids", concat("count ", vids.size()));
    for (VlanId const vid : vids) expect(out, rule, concat(path, ".vids[", vid, ']'), "true");
  }
}

void Rules::expectMapping(Expectations& out, VlanId vid) const {
  std::string const path = concat(configPath, ".vidToTopoMap[", vid, ']');
  Vlan const vlan = bridging_->vlanConfig(vid);
  if (!isActive(vlan)) return expect(out, "only an active VLAN is mapped", path, "absent");

  Vlan const primary = primaryOf(vlan);
  if (mode() == Stp::mstp_ && primary && mstInstance(vid) != mstInstance(primary->vlanId())) {
    return expect(out, "a mismatched secondary is not mapped", path, "absent");
  }

  std::string const name = topologyFor(vlan);
  bool const isItsOwn = name.starts_with("Vl") || name.starts_with("Bkup");
  if (isItsOwn && isAtLimit() && everyTopologyServes() && !config_->topoConfig(name)) {
    return expect(out, "a VLAN waits at the limit", path, "absent");
  }
  expect(out, "an active VLAN is on its topology", path, name);
  expect(out, "a VLAN's topology is not one that has gone", path, topologyPath(name));
}

void Rules::expectPorts(Expectations& out, Topology const& topology) const {
  auto const report = reported_->topoStatus(topology.name());
  if (!report) return;
  expect(out, "the port entries are the reported ports",
         topologyPath(topology.name()) + ".topoPortConfig",
         concat("count ", report->topoPortStatus().size()));

  Vlan const vlan = vlanOf(topology);
  if (!vlan && topology.name().view().starts_with("Bkup")) return;
  for (auto const& [intf, port] : report->topoPortStatus()) {
    if (intf.stringValue() == "Cpu") {
      expectState(out, "the CPU port forwards", topology, intf, PortState::forwarding);
    } else if (vlan && topology.name().view().starts_with("Bkup")) {
      expectBackupState(out, topology, intf);
    } else {
      expectTreeState(out, topology, intf);
    }
  }
}

void Rules::expectTreeState(Expectations& out, Topology const& topology, IntfId const& intf) const {
  if (portMode(intf) == 1) {
    return expectState(out, "port mode 1 forwards", topology, intf, PortState::forwarding);
  }
  auto const statuses = decidingStatuses(topology, intf);
  if (statuses.empty()) {
    return expectState(out, "a port without a decision is in the default state", topology, intf,
                       defaultState(topology));
  }

  // Any other number that the engine reports leaves the port as it was.
  std::set<PortState> states;
  for (auto const& status : statuses) {
    if (!status) {
      states.insert(defaultState(topology));
    } else if (stateFor.contains(status->state())) {
      states.insert(stateFor.at(status->state()));
    } else {
      return;
    }
  }

  // Of instances that report one topology, the one that reported last holds.
  if (states.size() > 1) {
    auto const port = topology.topoPortConfig(intf);
    PortState const state =
        port && states.contains(port->state()) ? port->state() : *states.begin();
    return expectState(out, "a port follows one of the instances that report its topology",
                       topology, intf, state);
  }
  if (!*statuses.begin()) {
    return expectState(out, "a port without a decision is in the default state", topology, intf,
                       defaultState(topology));
  }
  bool const isOwn = (*statuses.begin())->parent()->name() == topology.name();
  expectState(out, isOwn ? "a port follows the engine" : "a port follows its primary VLAN",
              topology, intf, *states.begin());
}

void Rules::expectBackupState(Expectations& out, Topology const& topology,
                              IntfId const& intf) const {
  auto const decisions = backupDecisions(vlanOf(topology)->vlanId());
  auto const decision = decisions.find(intf.stringValue());
  if (decision == decisions.end()) {
    return expectState(out, "a port of no pair forwards", topology, intf, PortState::forwarding);
  }
  if (portMode(intf) == 1) {
    return expectState(out, "port mode 1 forwards", topology, intf, PortState::forwarding);
  }
  auto const [forwards, isChosen] = decision->second;
  if (isChosen) {
    return expectState(out,
                       forwards ? "of pairs that block each other one port forwards"
                                : "of pairs that block each other only one port forwards",
                       topology, intf, forwards ? PortState::forwarding : PortState::blocking);
  }
  if (forwards) {
    return expectState(out, "one side of a pair forwards", topology, intf, PortState::forwarding);
  }
  expectState(out, "the other side of a pair blocks", topology, intf, PortState::blocking);
}

void Rules::expectPairs(Expectations& out) const {
  std::size_t inForce = 0;
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    std::string const merged = concat("stp/config.backupIntfConfig[", primary, ']');
    if (!isInForce(*pair)) {
      expect(out, "a pair without one of its interfaces is not in force", merged, "absent");
      continue;
    }
    ++inForce;
    expect(out, "a configured pair is in force", merged + ".backupIntfName",
           pair->backupIntfName());
  }

  // A reference names the entry in force of the primary that it names; one whose pair is not in
  // force may name none or be left out.
  for (auto const& [backup, reference] : cli_->backupToBackupIntfConfig()) {
    std::string const merged = concat("stp/config.backupToBackupIntfConfig[", backup, ']');
    auto const pair = reference ? cli_->backupIntfConfig(reference->name()) : nullptr;
    if (pair && isInForce(*pair)) {
      expect(out, "a configured reference names its pair", merged, reference->name());
    }
  }
  for (auto const& [backup, reference] : merged_->backupToBackupIntfConfig()) {
    if (!cli_->backupToBackupIntfConfig().find(backup)) {
      expect(out, "a reference that is not configured is not merged",
             concat("stp/config.backupToBackupIntfConfig[", backup, ']'), "absent");
    }
  }

  bool const isBackupMode = mode() == Stp::backup_;
  expect(out, "pairs have a status in backup mode only", "stp/status.backupIntfStatus",
         concat("count ", isBackupMode ? inForce : 0));
  if (!isBackupMode) return;

  // Each VLAN is listed under the side that forwards in it, if either does.
  constexpr std::string_view rule = "a pair's status names the side that forwards";
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    if (!isInForce(*pair)) continue;
    std::string const status = concat("stp/status.backupIntfStatus[", primary, ']');
    std::size_t primaryVlans = 0;
    std::size_t backupVlans = 0;
    for (auto const& [vid, vlan] : bridging_->vlanConfig()) {
      auto const decisions = backupDecisions(vid);
      auto const forwards = [&](Kel::String8 const& side) {
        auto const decision = decisions.find(side);
        return decision != decisions.end() && decision->second.forwards;
      };
      bool const isPrimary = forwards(primary);
      bool const isBackup = !isPrimary && forwards(pair->backupIntfName());
      primaryVlans += isPrimary ? 1 : 0;
      backupVlans += isBackup ? 1 : 0;
      std::string const primaryPath = concat(status, ".primaryActiveVlan[", vid, ']');
      std::string const backupPath = concat(status, ".backupActiveVlan[", vid, ']');
      expect(out, rule, primaryPath, isPrimary ? "true" : "absent");
      expect(out, rule, backupPath, isBackup ? "true" : "absent");
    }
    expect(out, rule, status + ".primaryActiveVlan", concat("count ", primaryVlans));
    expect(out, rule, status + ".backupActiveVlan", concat("count ", backupVlans));
  }
}

// A port that the command line's configuration names has its settings, one that only the external
// input names has that input's. The default point-to-point setting is not merged, and the port's
// number, address and cost are its interface's, written where its topologies are reported.
void Rules::expectPortSettings(Expectations& out) const {
  auto const text = []<class Value>(Value const& value) {
    if constexpr (std::same_as<Value, bool>) {
      return std::string(value ? "true" : "false");
    } else {
      return concat(value);
    }
  };
  auto const expectFrom = [&](std::string_view rule, Kel::Name const& name,
                              Stp::PortConfigBase const& input) {
    std::string const merged = concat("stp/config.portConfig[", name, "].");
    auto const setting = [&](std::string_view attribute, auto const& value) {
      expect(out, rule, concat(merged, attribute), text(value));
    };
    setting("adminPointToPointMac", input.adminPointToPointMac());
    setting("adminEdgePort", input.adminEdgePort());
    setting("autoEdgePort", input.autoEdgePort());
    setting("mcheckVer", input.mcheckVer());
    setting("bpduguard", input.bpduguard());
    setting("guard", input.guard());
    setting("networkPort", input.networkPort());
    setting("rateLimitEnabled", input.rateLimitEnabled());
    setting("rateLimitMaxCount", input.rateLimitMaxCount());
    setting("rateLimitInterval", input.rateLimitInterval());
    setting("bpdufilter", input.bpdufilter());
    setting("portPriority", input.portPriority());
    setting("extPathCost", input.extPathCost());
    setting("spanTreeLogging", input.spanTreeLogging());
    setting("acceptTaggedPdu", input.acceptTaggedPdu());
    setting("allowedTag", input.allowedTag());
    setting("defaultAdminPointToPoint", 0);
  };
  for (auto const& [name, port] : cli_->portConfig()) {
    expectFrom("a port of the command line has its settings", name, *port);
  }
  if (auto const& external = past_.externalInput) {
    for (auto const& [name, port] : external->portConfig()) {
      if (!cli_->portConfig(name)) {
        expectFrom("a port of the external input alone has its settings", name, *port);
      }
    }
  }
}

// The engine runs a port only under the number of its interface, which no other port can then have.
void Rules::expectNumbers(Expectations& out) const {
  for (auto const& [name, topology] : config_->topoConfig()) {
    auto const report = reported_->topoStatus(name);
    std::string_view const view = name.view();
    bool const isTree = name == "Cist" || (view.starts_with("Msti") && name != "Msti0") ||
                        (view.starts_with("Vl") && vlanOf(*topology));
    if (!isTree || !report || report->nonce() != topology->nonce()) continue;
    Kel::Name const instanceName = view.starts_with("Vl") ? name : Kel::Name("Common");
    auto const instance = merged_->stpiConfig(instanceName);
    auto const tree = instance ? instance->mstiConfig(name) : nullptr;
    if (!tree) continue;
    for (auto const& [intfName, port] : tree->mstiPortConfig()) {
      if (!port->enabled()) continue;
      auto const status = ethernet_->intfStatus(IntfId(intfName));
      if (status && status->portId() >= 1 && status->portId() <= Stp::PortNumber::max) {
        expect(out, "an enabled port has the number of its interface",
               concat("stp/config.portConfig[", intfName, "].portNumber"), status->portId());
      } else {
        expect(out, "a port without a valid number is not enabled",
               concat("stp/config.stpiConfig[", instanceName, "].mstiConfig[", name,
                      "].mstiPortConfig[", intfName, "].enabled"),
               "false");
      }
    }
  }
}

// It refuses a port whose topology's VLAN is out of range.
// A per-VLAN topology whose name carries no VLAN number, as one that a peer or an earlier run left,
// has its ports refused.
bool Rules::mayReport(std::string_view error) const {
  if (error != VlanId::rangeError) return false;
  auto const isBeyond = [](Kel::Name const& name) {
    std::string_view const text = name.view();
    if (!text.starts_with("Vl")) return false;
    std::string_view const number = text.substr(2);
    auto const isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (number.empty() || number.size() > 4 ||
        !std::all_of(number.begin(), number.end(), isDigit)) {
      return true;
    }
    int const vid = std::stoi(std::string(number));
    return vid < 1 || vid > 4094;
  };
  auto const anyBeyond = [&](auto const& collection) {
    for (auto const& [name, entry] : collection) {
      if (isBeyond(name)) return true;
    }
    return false;
  };
  if (anyBeyond(config_->topoConfig()) || anyBeyond(reported_->topoStatus())) return true;
  for (auto const& [instance, status] : engine_->stpiStatus()) {
    if (isBeyond(instance) || anyBeyond(status->mstiStatus())) return true;
  }
  return false;
}

// In backup mode every port of a backup topology is decided by the pairs, or forwards, and in the
// other modes every port of the mode's trees by the engine, or it takes no part; so the update
// stage waits for nothing once both peers report. Other topologies, such as one that an earlier run
// left with a name of no VLAN, may hold entries that nobody decides, and so may a tree whose port
// the engine reports in a state of no meaning, or differently in the instances that report the
// tree.
Expectations Rules::afterHitlessStart() const {
  auto const rusk = host_.entity<Rusk::RuskStatus>("rusk/hardware/status");
  bool const isHitless =
      rusk && rusk->restarted() && rusk->reason() == Rusk::RuskStatus::hitlessReload;
  if (!isHitless || std::count(modes.begin(), modes.end(), mode()) == 0) return {};
  bool const isPerVlan = mode() == Stp::backup_ || mode() == Stp::rapidPvstp_;
  std::string_view const prefix = mode() == Stp::backup_ ? "Bkup" : "Vl";
  auto const isDecided = [&](Kel::Name const& name) {
    if (name == "NoStp") return true;
    if (!isPerVlan) {
      std::string_view const view = name.view();
      if (name == "Cist") return true;
      if (!view.starts_with("Msti")) return false;
      std::string_view const number = view.substr(4);
      auto const isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
      if (number.empty() || number.size() > 4 || number.front() == '0' ||
          !std::all_of(number.begin(), number.end(), isDigit)) {
        return false;
      }
      return std::stoi(std::string(number)) <= 4094;
    }
    for (auto const& [vid, vlan] : bridging_->vlanConfig()) {
      if (name.view() == concat(prefix, vid)) return true;
    }
    return false;
  };
  for (auto const& [name, topology] : config_->topoConfig()) {
    if (!isDecided(name)) return {};
  }
  for (auto const& [name, report] : reported_->topoStatus()) {
    if (!isDecided(name)) return {};
    auto const topology = config_->topoConfig(name);
    if (mode() == Stp::backup_ || !topology) continue;
    for (auto const& [intf, port] : report->topoPortStatus()) {
      auto const statuses = decidingStatuses(*topology, intf);
      auto const isUndecided = [&](Kel::Ptr<Stp::MstiPortStatus const> const& status) {
        auto const& first = statuses.front();
        if (!status || !first) return status != first;
        return status->state() != first->state() || !stateFor.contains(status->state());
      };
      if (std::any_of(statuses.begin(), statuses.end(), isUndecided)) return {};
    }
  }
  return {{"a hitless start completes its update stage",
           "expect cell/1/stage/boot/config/inputDir/Velloc.complete[BridgingTopoConfigUpdate] "
           "true"}};
}

std::vector<std::string> Rules::mayChangeOnRestart() const {
  std::vector<std::string> const everything{std::string(configPath)};

  // Of two external inputs, a start binds the first in the directory's order, which need not be the
  // one that is bound now.
  std::vector<Quarn::EthAddr> const offered = addressesOnOffer();
  if (std::adjacent_find(offered.begin(), offered.end(), std::not_equal_to<>()) != offered.end()) {
    return everything;
  }

  std::vector<std::string> paths;
  for (auto const& [name, topology] : config_->topoConfig()) {
    for (auto const& [intf, port] : topology->topoPortConfig()) {
      std::string const path = portPath(name, port->name());
      if (mayChangeOnRestart(*topology, intf)) paths.push_back(path);
    }
  }
  return paths;
}

bool Rules::mayChangeOnRestart(Topology const& topology, IntfId const& intf) const {
  if (topology.name() == "NoStp") return false;

  if (mode() == Stp::backup_) return false;

  // Which of the instances that report one topology did so last is lost at a stop.
  auto const statuses = decidingStatuses(topology, intf);
  auto const differs = [&](Kel::Ptr<Stp::MstiPortStatus const> const& status) {
    auto const& first = statuses.front();
    if (!status || !first) return status != first;
    return status->state() != first->state() || status->fdbFlush() != first->fdbFlush();
  };
  if (std::any_of(statuses.begin(), statuses.end(), differs)) return true;

  // The engine is not told when an interface stops being a switch interface.
  return !bridging_->switchIntfConfig(intf);
}

std::string Rules::topologyFor(Vlan const& vlan) const {
  VlanId const vid = vlan->vlanId();
  if (mode() == Stp::none_ || vlan->forceNoStp()) return "NoStp";
  if (mode() == Stp::backup_) return concat("Bkup", vid);
  if (cli_->disabledVlan(vid)) return "NoStp";
  if (mode() == Stp::rapidPvstp_) return concat("Vl", vid);
  if (mode() == Stp::mstp_ && mstInstance(vid) != 0) return concat("Msti", mstInstance(vid));
  return "Cist";
}

int Rules::mstInstance(VlanId vid) const {
  std::string_view const list = cli_->mstConfigSpec().vlanList.view();
  auto const numberAt = [list](std::size_t at) { return U8(list[at]) * 256 + U8(list[at + 1]); };
  int instance = 0;
  for (std::size_t at = 0; at + 4 <= list.size(); at += 4) {
    bool const isValid = numberAt(at + 2) >= 1 && numberAt(at + 2) <= 4094;
    if (isValid && numberAt(at) == vid.value()) instance = numberAt(at + 2);
  }
  return instance;
}

Rules::Vlan Rules::primaryOf(Vlan const& vlan) const {
  if (!vlan || !vlan->primaryVlan() || vlan->primaryVlan() == vlan->vlanId()) return nullptr;
  return bridging_->vlanConfig(vlan->primaryVlan().vlanId());
}

// The VLAN whose own topology this is, if any.
Rules::Vlan Rules::vlanOf(Topology const& topology) const {
  for (auto const& [vid, vlan] : bridging_->vlanConfig()) {
    std::string_view const name = topology.name().view();
    if (name == concat("Vl", vid) || name == concat("Bkup", vid)) return vlan;
  }
  return nullptr;
}

bool Rules::isActive(Vlan const& vlan) const {
  return vlan && vlan->adminState() == Bridging::VlanAdminState::active;
}

bool Rules::isTrunk(IntfId const& intf) const {
  auto const port = bridging_->switchIntfConfig(intf);
  return port &&
         port->switchportModeAndNativeVlan().switchportMode == Bridging::SwitchportMode::trunk;
}

// The bridge addresses between which a start would choose.
std::vector<Quarn::EthAddr> Rules::addressesOnOffer() const {
  std::vector<Quarn::EthAddr> addresses;
  for (auto const& [name, input] : inputDir_->entityPtr()) {
    auto const external = Kel::dynamicCast<Stp::Input::ExternalConfig>(input);
    if (!external) continue;
    bool const hasAddress = external->bridgeAddr() != Quarn::EthAddr();
    addresses.push_back(hasAddress ? external->bridgeAddr() : bridging_->bridgeMacAddr());
  }
  if (addresses.empty()) addresses.push_back(bridging_->bridgeMacAddr());
  return addresses;
}

bool Rules::isAtLimit() const {
  U32 const limit = reported_->maximumTopologiesSupported();
  return limit != 0 && config_->topoConfig().size() >= limit;
}

U32 Rules::portMode(IntfId const& intf) const {
  for (auto const& [name, entry] : portModeDir_->entityPtr()) {
    auto const input = Kel::dynamicCast<Stp::PortModeConfig>(entry);
    if (U32 const mode = input ? input->portMode(intf.stringValue()) : 0) return mode;
  }
  return 0;
}

// In the topology of a secondary VLAN that follows its primary only the trunks have a decision of
// their own; the primary's tree is there unless it waits for room. One status per instance that
// reports the deciding topology, none where it lacks the port; none at all if no instance reports
// that topology.
std::vector<Kel::Ptr<Stp::MstiPortStatus const>> Rules::decidingStatuses(Topology const& topology,
                                                                         IntfId const& intf) const {
  Kel::Name name = topology.name();
  Vlan const primary = followedPrimary(vlanOf(topology));
  bool const mayWait = isAtLimit() && everyTopologyServes();
  if (primary && (!mayWait || config_->topoConfig(topologyFor(primary)))) {
    if (!bridging_->switchIntfConfig(intf)) return {};
    if (!isTrunk(intf)) name = topologyFor(primary);
  }
  std::vector<Kel::Ptr<Stp::MstiPortStatus const>> statuses;
  for (auto const& [instanceName, instance] : engine_->stpiStatus()) {
    if (auto const status = instance->mstiStatus(name)) {
      statuses.push_back(status->mstiPortStatus(intf.stringValue()));
    }
  }
  return statuses;
}

// A pair goes with either of its interfaces, and comes back with them. An entry whose backup is its
// own primary joins nothing.
bool Rules::isInForce(Stp::BackupIntfConfig const& pair) const {
  return pair.name() != pair.backupIntfName() && interfaces_->intfConfig(IntfId(pair.name())) &&
         interfaces_->intfConfig(IntfId(pair.backupIntfName()));
}

// The ports of the VLAN's backup topology that are sides of pairs in force, with the state that
// the pairs give them. A pair whose two sides are there lets the one that it prefers for the VLAN
// forward, a pair with one side there lets that one, and a port forwards where all of its pairs
// let it. Ports that pairs join together, directly or through others, decide together: where none
// of them is let forward, any one of them may, and only that one; which one it is, is taken from
// what forwards.
std::map<Kel::String8, Rules::BackupDecision> Rules::backupDecisions(VlanId vid) const {
  std::map<Kel::String8, BackupDecision> decisions;
  auto const report = reported_->topoStatus(concat("Bkup", vid));
  if (!report) return decisions;
  auto const isThere = [&](Kel::String8 const& side) {
    return report->topoPortStatus(IntfId(side)) != nullptr;
  };

  std::map<Kel::String8, Kel::String8> joinedTo;  // Each port's way to the first of its group.
  std::function<Kel::String8(Kel::String8 const&)> const first = [&](Kel::String8 const& side) {
    Kel::String8 const next = joinedTo.at(side);
    return next == side ? side : first(next);
  };
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    if (!isInForce(*pair)) continue;
    for (Kel::String8 const& side : {pair->name(), pair->backupIntfName()}) {
      if (isThere(side) && decisions.emplace(side, BackupDecision{true, false}).second) {
        joinedTo[side] = side;
      }
    }
  }
  for (auto const& [primary, pair] : cli_->backupIntfConfig()) {
    Kel::String8 const& backup = pair->backupIntfName();
    if (!isInForce(*pair) || !isThere(pair->name()) || !isThere(backup)) continue;
    decisions.at(pair->backupPreferredVlans(vid) ? pair->name() : backup).forwards = false;
    joinedTo[first(pair->name())] = first(backup);
  }

  std::map<Kel::String8, std::vector<Kel::String8>> groups;
  for (auto const& [side, decision] : decisions) groups[first(side)].push_back(side);
  auto const config = config_->topoConfig(concat("Bkup", vid));
  auto const isForwarding = [&](Kel::String8 const& side) {
    auto const port = config ? config->topoPortConfig(IntfId(side)) : nullptr;
    return port && port->state() == PortState::forwarding;
  };
  for (auto const& [head, sides] : groups) {
    auto const isLet = [&](Kel::String8 const& side) { return decisions.at(side).forwards; };
    if (std::any_of(sides.begin(), sides.end(), isLet)) continue;
    auto const isHeld = [&](Kel::String8 const& side) { return portMode(IntfId(side)) == 1; };
    auto chosen = std::find_if(sides.begin(), sides.end(), [&](Kel::String8 const& side) {
      return !isHeld(side) && isForwarding(side);
    });
    if (chosen == sides.end()) chosen = std::find_if(sides.begin(), sides.end(), isHeld);
    if (chosen == sides.end()) chosen = sides.begin();
    for (Kel::String8 const& side : sides) decisions.at(side) = {side == *chosen, true};
  }
  return decisions;
}

}  // namespace RandomTest
