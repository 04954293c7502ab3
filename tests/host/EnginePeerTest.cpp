#include <random>
#include <set>

#include "tests/support/SwitchTest.h"

namespace {

using namespace Stp;

struct EnginePeerTest : SwitchTest {
  // The instances, topologies and ports.
  using Picture = std::set<std::string>;

  Picture reported() const {
    Picture picture;
    for (auto const& [stpi, instance] : status->stpiStatus()) {
      picture.insert(Kel::concat(stpi));
      for (auto const& [msti, topology] : instance->mstiStatus()) {
        picture.insert(Kel::concat(stpi, msti, '#', topology->instanceId()));
        for (auto const& [name, port] : topology->mstiPortStatus()) {
          picture.insert(Kel::concat(stpi, msti, name));
        }
      }
    }
    return picture;
  }

  Picture enabled() const {
    Picture picture;
    for (auto const& [stpi, instance] : config->stpiConfig()) {
      for (auto const& [msti, topology] : instance->mstiConfig()) {
        if (!topology->enabled()) continue;
        picture.insert({Kel::concat(stpi), Kel::concat(stpi, msti, '#', topology->instanceId())});
        for (auto const& [name, port] : topology->mstiPortConfig()) {
          if (port->enabled()) picture.insert(Kel::concat(stpi, msti, name));
        }
      }
    }
    return picture;
  }

  void changeSomething() {
    Kel::Name const stpi = Kel::concat("I", pick(2));
    Kel::Name const msti = Kel::concat("T", pick(2));
    Kel::Name const name = Kel::concat("eth", pick(3));
    auto const instance = config->stpiConfig(stpi);
    auto const topology = instance ? instance->mstiConfig(msti) : nullptr;
    U32 const what = pick(60);
    if (what == 0) config->stpiConfigDel(stpi);
    if (what == 1) config->stpiConfigPut(Kel::make<StpiConfig>(stpi));
    if (what == 2) host.enginePeerIs(false);
    if (what == 3 && instance) instance->mstiConfigDel(msti);
    if (what / 4 == 1) {
      auto const replacement = Kel::make<MstiConfig>(msti, pick(2));
      replacement->enabledIs(pick(4) != 0);
      config->stpiConfigIs(stpi)->mstiConfigPut(replacement);
    }
    if (!topology) return;
    if (what / 4 == 2) topology->enabledIs(pick(4) != 0);
    if (what / 4 == 3) topology->mstiPortConfigDel(name);
    if (what / 4 == 4) topology->mstiPortConfigPut(Kel::make<MstiPortConfig>(name));
    if (what >= 20) topology->mstiPortConfigIs(name)->enabledIs(pick(3) != 0);
  }

  U32 pick(U32 count) { return random() % count; }

  std::minstd_rand random;
  Kel::Ptr<Config> config = entity<Config>("stp/config");
  Kel::Ptr<Status> status = entity<Status>("stp/status");
};

TEST_F(EnginePeerTest, ReportsOnALaterPassWhateverIsEnabled) {
  for (int round = 0; round < 3000; ++round) {
    Picture const before = reported();
    for (U32 changes = 1 + pick(4); changes > 0; --changes) changeSomething();
    ASSERT_EQ(reported(), before) << "round " << round;
    host.enginePeerIs(true);
    host.advance(0);
    ASSERT_EQ(reported(), enabled()) << "round " << round;
  }
}

TEST_F(EnginePeerTest, APortIsCreatedForwardingAndThenLeftToTheScenario) {
  auto const topology = config->stpiConfigIs("Common")->mstiConfigIs("Cist");
  topology->enabledIs(true);
  topology->mstiPortConfigIs("eth1")->enabledIs(true);
  play("peer engine on\nadvance 0");
  auto const port = status->stpiStatus("Common")->mstiStatus("Cist")->mstiPortStatus("eth1");
  EXPECT_EQ(port->state(), PortState::forwarding);

  port->stateIs(PortState::learning);
  topology->mstiPortConfig("eth1")->intPathCostIs(5);
  play(R"(
    advance 0
    peer engine off
    peer engine on
    advance 0
    expect stp/status.stpiStatus[Common].mstiStatus[Cist].mstiPortStatus[eth1].state learning
    peer engine off
    del stp/config.stpiConfig[Common]
    advance 1
    expect stp/status.stpiStatus count 1)");
}

// The agent follows each port status that it is given: a port reported twice would be replaced.
TEST_F(EnginePeerTest, ATopologyThatStartsAfreshReportsEachPortOnce) {
  auto const topology = config->stpiConfigIs("Common")->mstiConfigIs("Cist");
  topology->enabledIs(true);
  for (int port = 1; port <= 3; ++port) {
    topology->mstiPortConfigIs(Kel::concat("eth", port))->enabledIs(port != 2);
  }
  play("peer engine on\nadvance 0");
  auto const reported = status->stpiStatus("Common")->mstiStatus("Cist");
  EXPECT_EQ(reported->mstiPortStatus().size(), 2U);
  EXPECT_EQ(reported->changeCount(), 2U);

  topology->mstiPortConfig("eth1")->enabledIs(false);
  play("advance 0\nexpect stp/status.stpiStatus[Common].mstiStatus[Cist].mstiPortStatus count 1");
}

// The agent may change a topology's entries inside the write of a port's status: the ports that it
// adds or takes away then are reported as such, each once.
TEST_F(EnginePeerTest, ATopologyThatStartsAfreshFollowsEntriesChangedInsideItsWrites) {
  auto const topology = config->stpiConfigIs("Common")->mstiConfigIs("Cist");
  topology->enabledIs(true);
  for (int port = 1; port <= 8; ++port) {
    topology->mstiPortConfigIs(Kel::concat("eth", port))->enabledIs(true);
  }
  struct Meddler : MstiStatus::NotifieeConst {
    // The first report takes one entry away, replaces another and adds a third.
    void onMstiPortStatus(Kel::Name) override {
      if (std::exchange(isDone, true)) return;
      config->mstiPortConfigDel("eth8");
      for (char const* name : {"eth7", "eth9"}) {
        auto const entry = Kel::make<MstiPortConfig>(Kel::Name(name));
        entry->enabledIs(true);
        config->mstiPortConfigPut(entry);
      }
    }
    Kel::Ptr<MstiConfig> config;
    bool isDone = false;
  } meddler;
  meddler.config = topology;
  meddler.notifierIs(status->stpiStatusIs("Common")->mstiStatusIs("Cist", 0));
  play("peer engine on\nadvance 0.1");
  EXPECT_EQ(reported(), enabled());
  auto const reportedPorts = status->stpiStatus("Common")->mstiStatus("Cist");
  EXPECT_EQ(reportedPorts->changeCount(), reportedPorts->mstiPortStatus().size());
}

}  // namespace
