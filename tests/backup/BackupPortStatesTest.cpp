#include "backup/BackupPortStates.h"

#include <gtest/gtest.h>

namespace Stp::VellocAgent {
namespace {

using Bridging::Topology::TopoPortConfig;
using State = Bridging::Topology::PortState;

constexpr State blocking = State::blocking;
constexpr State learning = State::learning;
constexpr State forwarding = State::forwarding;
constexpr State missing{};

Kel::Ptr<TopoPortConfig> portIn(State state) {
  return state == missing ? nullptr : Kel::make<TopoPortConfig>(Quarn::IntfId("eth"), 0, state);
}

// "blocking/1" for a blocked port that has asked for one flush.
std::string describe(Kel::Ptr<TopoPortConfig> const& port) {
  return port ? Kel::concat(port->state(), '/', port->fdbFlush()) : "-";
}

TEST(BackupPortStatesTest, WritesPortsFlushesAndTheActiveSide) {
  struct {
    State primaryBefore, backupBefore, primaryWanted, backupWanted;
    std::string_view outcome;
  } const cases[] = {
      {forwarding, blocking, blocking, forwarding, "blocking/1 forwarding/0 backup"},
      {blocking, forwarding, forwarding, blocking, "forwarding/0 blocking/1 primary"},
      {learning, blocking, blocking, blocking, "blocking/0 blocking/0 "},
      {blocking, blocking, forwarding, forwarding, "forwarding/0 forwarding/0 primary"},
      {blocking, missing, blocking, forwarding, "forwarding/0 - primary"},
      {missing, blocking, forwarding, blocking, "- forwarding/0 backup"},
      {forwarding, missing, blocking, blocking, "blocking/0 - "},
      {missing, forwarding, blocking, blocking, "- blocking/0 "},
      {missing, missing, forwarding, blocking, "- - "},
  };
  Bridging::VlanId const vid(10);
  for (auto const& test : cases) {
    auto const primary = portIn(test.primaryBefore);
    auto const backup = portIn(test.backupBefore);
    auto const status = Kel::make<BackupIntfStatus>("eth1", "eth2");
    status->primaryActiveVlanIs(vid, true);
    status->backupActiveVlanIs(vid, true);

    setPrimaryAndBackupPortStates(primary, backup, test.primaryWanted, test.backupWanted, status,
                                  vid, "test", "Bkup10");
    EXPECT_EQ(Kel::concat(describe(primary), ' ', describe(backup), ' ',
                          status->primaryActiveVlan().empty() ? "" : "primary",
                          status->backupActiveVlan().empty() ? "" : "backup"),
              test.outcome);
  }
}

TEST(BackupPortStatesTest, WritesThePrimaryFirstWhicheverSideTakesOver) {
  struct BackupWatcher : TopoPortConfig::Notifiee {
    void onState() override { primarySeen.push_back(describe(primary)); }

    Kel::Ptr<TopoPortConfig> primary = portIn(forwarding);
    std::vector<std::string> primarySeen;
  } watcher;
  auto const backup = portIn(blocking);
  watcher.notifierIs(backup);

  setPrimaryAndBackupPortStates(watcher.primary, backup, blocking, forwarding, nullptr, {}, "", "");
  setPrimaryAndBackupPortStates(watcher.primary, backup, forwarding, blocking, nullptr, {}, "", "");
  EXPECT_EQ(watcher.primarySeen, (std::vector<std::string>{"blocking/1", "forwarding/1"}));
}

TEST(BackupPortStatesTest, FindsAPairByEitherInterfaceButAsAPrimaryFirst) {
  auto const config = Config::ConfigIs("config");
  auto const first = config->backupIntfConfigIs("eth1", "eth2");
  auto const second = config->backupIntfConfigIs("eth2", "eth3");
  config->backupToBackupIntfConfigIs("eth2", first);
  config->backupToBackupIntfConfigIs("eth3", second);

  EXPECT_EQ(getBackupIntfConfig(config, "eth1"), first);
  EXPECT_EQ(getBackupIntfConfig(config, "eth2"), second);
  EXPECT_EQ(getBackupIntfConfig(config, "eth3"), second);
  EXPECT_FALSE(getBackupIntfConfig(config, "eth4"));
}

// Pairs written "eth1>eth2", with "!" where the pair prefers its backup in VLAN 10. The ports
// present start blocking; the first pair's primary is decided, with every port joined to it.
TEST(BackupPortStatesTest, PortsThatPairsJoinAreDecidedTogether) {
  struct {
    std::vector<std::string_view> pairs;
    std::string_view present, outcome;
    std::string_view forwarding = "";  // Of the present ports, those that forward before.
    std::string_view returned = "";    // An interface that has just come back.
  } const cases[] = {
      {{"eth1>eth2", "eth2>eth3"}, "123", "FBB primary"},
      {{"eth2>eth3", "eth1>eth2"}, "123", "FBB neither"},
      {{"eth1>eth2", "eth2>eth3"}, "23", "-FB backup"},
      {{"eth1>eth3", "eth2>eth3"}, "23", "-FB neither"},
      {{"eth1>eth3", "eth2>eth3"}, "3", "--F backup"},
      {{"eth1>eth2", "eth2>eth3", "eth3>eth1"}, "123", "FBB primary"},
      {{"eth1>eth2!", "eth2>eth3", "eth3>eth1"}, "123", "BFB backup"},
      {{"eth2>eth1", "eth1>eth2"}, "12", "FB- backup"},
      {{"eth1>eth1", "eth2>eth3"}, "1", "F-- neither"},
      {{"eth2>eth1", "eth1>eth2"}, "12", "FB- backup", "12"},
      {{"eth2>eth1", "eth1>eth2"}, "12", "BF- primary", "12", "eth1"},
      {{"eth2>eth1", "eth1>eth2"}, "12", "BF- primary", "2", "eth2"},
  };
  Bridging::VlanId const vid(10);
  for (auto const& test : cases) {
    SCOPED_TRACE(Kel::concat(test.outcome, " from ", test.forwarding, " with ", test.returned));
    auto const config = Config::ConfigIs("config");
    auto const status = Status::StatusIs("status");
    for (std::string_view const pair : test.pairs) {
      std::string const primary(pair.substr(0, 4));
      std::string const backup(pair.substr(5, 4));
      auto const entry = config->backupIntfConfigIs(primary, backup);
      entry->backupPreferredVlansIs(vid, pair.ends_with('!'));
      status->backupIntfStatusIs(primary, backup);
    }
    auto const topology = Kel::make<Bridging::Topology::TopoConfig>("Bkup10", 0, blocking);
    for (char const number : test.present) {
      bool const forwards = test.forwarding.find(number) != std::string_view::npos;
      topology->topoPortConfigIs(Quarn::IntfId(Kel::concat("eth", number)), 0,
                                 forwards ? forwarding : blocking);
    }
    std::string const first(test.pairs.front().substr(0, 4));
    PairChange change;
    if (!test.returned.empty()) change.returned.push(Kel::String8(test.returned));
    decideBackupPorts(*config, status.get(), *topology, vid, first, nullptr, "test", nullptr,
                      &change);

    std::string outcome;
    for (char const* name : {"eth1", "eth2", "eth3"}) {
      auto const port = topology->topoPortConfig(Quarn::IntfId(name));
      outcome += !port ? '-' : port->state() == forwarding ? 'F' : 'B';
    }
    auto const own = status->backupIntfStatus(first);
    outcome += own->primaryActiveVlan(vid)  ? " primary"
               : own->backupActiveVlan(vid) ? " backup"
                                            : " neither";
    EXPECT_EQ(outcome, test.outcome);
  }
}

}  // namespace
}  // namespace Stp::VellocAgent
