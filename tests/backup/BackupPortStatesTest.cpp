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

}  // namespace
}  // namespace Stp::VellocAgent
