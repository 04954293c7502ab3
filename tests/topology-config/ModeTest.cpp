#include "tests/topology-config/TopologyConfigTest.h"

namespace Stp::VellocAgent {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

struct Mode {
  std::string_view name;
  int topologies;
  std::string_view vlan10, vlan20, vlan30;
  std::string_view trapsStp, trapsPvst;
};

// VLAN 20 has an MST instance, 30 is disabled, 40 forced off spanning tree and 50 suspended.
constexpr Mode modes[] = {
    {"none", 1, "NoStp", "NoStp", "NoStp", "false", "false"},
    {"stp", 2, "Cist", "Cist", "NoStp", "true", "false"},
    {"rstp", 2, "Cist", "Cist", "NoStp", "true", "false"},
    {"mstp", 3, "Cist", "Msti5", "NoStp", "true", "false"},
    {"backup", 4, "Bkup10", "Bkup20", "Bkup30", "true", "false"},
    {"rapidPvstp", 3, "Vl10", "Vl20", "NoStp", "true", "true"},
};

class ModeTest : public TopologyConfigTest {
 protected:
  void startIn(std::string_view mode) {
    choose(mode);
    play(R"(
      add bridging/config.vlanConfig[10]
      add bridging/config.vlanConfig[20]
      add bridging/config.vlanConfig[30]
      add bridging/config.vlanConfig[40] forceNoStp=true
      add bridging/config.vlanConfig[50]
      set bridging/config.vlanConfig[50].adminState suspended
      set stp/input/config/cli.mstConfigSpec region,1,00140005
      set stp/input/config/cli.disabledVlan[30] true
      start
      advance 0.1)");
  }

  void choose(std::string_view mode) {
    play(Kel::concat("set stp/input/config/cli.forceProtocolVersion ", mode));
  }

  void expectSettledIn(Mode const& mode) {
    auto const expect = [this](std::string_view attribute, auto value) {
      play(Kel::concat("expect bridging/topology/config.", attribute, ' ', value));
    };
    play("advance 0.1");
    expect("topoConfig count", mode.topologies);
    expect("vidToTopoMap[10]", mode.vlan10);
    expect("vidToTopoMap[20]", mode.vlan20);
    expect("vidToTopoMap[30]", mode.vlan30);
    expect("vidToTopoMap[40]", "NoStp");
    expect("vidToTopoMap[50]", "absent");
    expect("trapStpBpdus", mode.trapsStp);
    expect("trapPvstBpdus", mode.trapsPvst);
    expectNoMappingToADeletedTopology();
  }

  // Runs `change(from, to)` out of every mode, for every other mode.
  template <class Change>
  void forEveryChange(Change change) {
    startIn("mstp");
    for (Mode const& from : modes) {
      for (Mode const& to : modes) {
        if (&from == &to) continue;
        SCOPED_TRACE(Kel::concat(from.name, " to ", to.name));
        choose(from.name);
        play("advance 1");  // Past the log's rate limit.
        takeOutput();
        change(from, to);
        expectSettledIn(to);
      }
    }
  }

  void chooseAndExpectPublished(std::string_view mode) {
    choose(mode);
    play(Kel::concat("expect stp/config.version ", mode));
    EXPECT_THAT(takeOutput(),
                ElementsAre(mode == "none"
                                ? "log SPANTREE_DISABLED Spanning tree is disabled."
                                : Kel::concat("log SPANTREE_MODE_CHANGE Spanning tree mode is now ",
                                              mode, '.')));
  }
};

TEST_F(ModeTest, EveryChangeEndsInTheNewModesTopologies) {
  forEveryChange([&](Mode const&, Mode const& to) { chooseAndExpectPublished(to.name); });
}

TEST_F(ModeTest, EveryChangeWaitsForReadinessButIsPublishedAtOnce) {
  forEveryChange([&](Mode const& from, Mode const& to) {
    play("set bridging/topology/status.hardwareConfigured false");
    chooseAndExpectPublished(to.name);
    expectSettledIn(from);
    play("set bridging/topology/status.hardwareConfigured true");
    EXPECT_THAT(takeOutput(), IsEmpty());
  });
}

TEST_F(ModeTest, EveryChangeMadeWhileStoppedIsCaughtUpWithSilently) {
  forEveryChange([&](Mode const&, Mode const& to) {
    play("stop");
    choose(to.name);
    play("start");
    EXPECT_THAT(takeOutput(), IsEmpty());
  });
}

TEST_F(ModeTest, RestartKeepsEveryTopologyAndItsIdentifier) {
  startIn("mstp");
  for (Mode const& mode : modes) {
    choose(mode.name);
    settle();
    takeOutput();
    play("show bridging/topology/config");
    Lines const before = takeOutput();
    play(R"(
      stop
      start
      advance 0.1
      show bridging/topology/config)");
    EXPECT_EQ(takeOutput(), before) << mode.name;
  }
}

TEST_F(ModeTest, VlansLeaveNoStpAtOnceUnlessTheyBelongThere) {
  startIn("none");
  cli->forceProtocolVersionIs(rstp_);
  EXPECT_EQ(mapping(), "30:NoStp 40:NoStp");
}

TEST_F(ModeTest, UnknownModeChangesNothingButUnmapsAProcessedVlan) {
  start(rstp_, {10, 20});
  cli->forceProtocolVersionIs(Version(7));
  settle();
  EXPECT_THAT(takeOutput(),
              ElementsAre("log SPANTREE_MODE_CHANGE Spanning tree mode is now unknown."));
  play("expect stp/config.version 7");
  EXPECT_EQ(mapping(), "10:Cist 20:Cist");
  EXPECT_TRUE(config->trapStpBpdus());

  disabledIs(20, false);
  vlan(30);
  settle();
  EXPECT_EQ(mapping(), "10:Cist");
}

TEST_F(ModeTest, MstMapTakesTheLastValidRecordOfEachVlan) {
  traceLevelsIs({2});
  mstMapIs(
      "000a0003"  // Overridden by the next.
      "000a0005"
      "00000006"  // VLANs and instances out of range.
      "0fff0006"
      "000a0000"
      "00140fff"
      "0ffe0ffe"
      "0014");  // No whole record.
  start(mstp_, {10, 20, 4094});
  EXPECT_EQ(topologies(), "Cist Msti4094 Msti5 NoStp");
  EXPECT_EQ(mapping(), "10:Msti5 20:Cist 4094:Msti4094");
  EXPECT_THAT(takeTraces(), Contains("doRefreshVidToMstiMap: skipping 4095 6: out of range"));
}

TEST_F(ModeTest, IdentifiersGoOnAboveThoseThatSurvived) {
  config->topoConfigIs("Vl10", 41, Bridging::Topology::PortState::blocking);
  start(rapidPvstp_, {10, 20});
  play(R"(
    expect bridging/topology/config.topoConfig[NoStp].nonce 0
    expect bridging/topology/config.topoConfig[NoStp].defaultState forwarding
    expect bridging/topology/config.topoConfig[Vl10].nonce 41
    expect bridging/topology/config.topoConfig[Vl20].nonce 42
    expect bridging/topology/config.topoConfig[Vl20].defaultState blocking)");
}

TEST_F(ModeTest, AnExternalInputGivesItsAddressWhenItIsBoundAndTakesItWhenItGoes) {
  start(rstp_, {10});
  U32 const nonce = config->topoConfig("Cist")->nonce();
  auto const peer = Kel::make<Input::ExternalConfig>("peer");
  peer->bridgeAddrIs(Quarn::EthAddr::fromText("02:00:00:00:00:09"));
  entity<Kel::Dir>("stp/input/config")->entityPtrPut(peer);
  play(R"(
    expect stp/config.bridgeAddr 02:00:00:00:00:09
    expect stp/topology/status.bridgeAddrChangeCount 2)");
  EXPECT_GT(config->topoConfig("Cist")->nonce(), nonce);

  play(R"(
    del stp/input/config/peer
    expect stp/config.bridgeAddr 02:00:00:00:00:01
    expect stp/topology/status.bridgeAddrChangeCount 3)");
}

// A VLAN processed while the machine waits for readiness creates the tree that it needs. The trunks
// must not forward in it before the engine has decided anything.
TEST_F(ModeTest, TreeThatAVlanCreatesBeforeReadinessBlocks) {
  startIn("rapidPvstp");
  play(R"(
    set bridging/topology/status.hardwareConfigured false
    set stp/input/config/cli.forceProtocolVersion rstp
    set bridging/config.vlanConfig[20].adminState suspended
    advance 0.1
    expect bridging/topology/config.topoConfig[Cist].defaultState blocking
    set bridging/topology/status.hardwareConfigured true
    set bridging/config.vlanConfig[20].adminState active)");
  expectSettledIn(modes[2]);
  play("expect bridging/topology/config.topoConfig[Cist].defaultState blocking");
}

TEST_F(ModeTest, MachineWithoutAnInputStaysIdle) {
  play(R"(
    del stp/topology/status
    add stp/input/config/peer type=Stp::Input::ExternalConfig)");
  start(mstp_, {10});
  play("set stp/input/config/peer.bridgeAddr 02:00:00:00:00:09");
  cli->forceProtocolVersionIs(rstp_);
  settle();
  EXPECT_EQ(topologies(), "");
}

}  // namespace
}  // namespace Stp::VellocAgent
