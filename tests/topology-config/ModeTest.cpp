#include "tests/topology-config/TopologyConfigTest.h"

namespace Stp::VellocAgent {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

struct Mode {
  Version version;
  std::string_view topologies;
  std::string_view mapping;
  bool trapsStp;
  bool trapsPvst;
};

// VLAN 20 has an MST instance, 30 is disabled, 40 forced off spanning tree and 50 suspended.
constexpr Mode modes[] = {
    {none_, "NoStp", "10:NoStp 20:NoStp 30:NoStp 40:NoStp", false, false},
    {stp_, "Cist NoStp", "10:Cist 20:Cist 30:NoStp 40:NoStp", true, false},
    {rstp_, "Cist NoStp", "10:Cist 20:Cist 30:NoStp 40:NoStp", true, false},
    {mstp_, "Cist Msti5 NoStp", "10:Cist 20:Msti5 30:NoStp 40:NoStp", true, false},
    {backup_, "Bkup10 Bkup20 Bkup30 NoStp", "10:Bkup10 20:Bkup20 30:Bkup30 40:NoStp", true, false},
    {rapidPvstp_, "NoStp Vl10 Vl20", "10:Vl10 20:Vl20 30:NoStp 40:NoStp", true, true},
};

class ModeTest : public TopologyConfigTest {
 protected:
  void startIn(Version mode) {
    mstMapIs("00140005");
    disabledIs(30, true);
    bridging->vlanConfigIs(Bridging::VlanId(40), true);
    suspend(50);
    start(mode, {10, 20, 30});
  }

  void expectSettledIn(Mode const& mode) {
    settle();
    EXPECT_EQ(topologies(), mode.topologies);
    EXPECT_EQ(mapping(), mode.mapping);
    EXPECT_EQ(config->trapStpBpdus(), mode.trapsStp);
    EXPECT_EQ(config->trapPvstBpdus(), mode.trapsPvst);
  }

  // Runs `change(to)` out of every mode, for every other mode.
  template <class Change>
  void forEveryChange(Change change) {
    for (Mode const& from : modes) {
      for (Mode const& to : modes) {
        if (&from == &to) continue;
        SCOPED_TRACE(Kel::concat(from.version, " to ", to.version));
        cli->forceProtocolVersionIs(from.version);
        host.advance(1);  // Past the log's rate limit.
        takeOutput();
        change(to);
        expectSettledIn(to);
      }
    }
  }

  void changeAndExpectPublished(Mode const& to) {
    cli->forceProtocolVersionIs(to.version);
    EXPECT_EQ(entity<Config>("stp/config")->version(), to.version);
    EXPECT_THAT(takeOutput(),
                ElementsAre(to.version == none_
                                ? "log SPANTREE_DISABLED Spanning tree is disabled."
                                : Kel::concat("log SPANTREE_MODE_CHANGE Spanning tree mode is now ",
                                              to.version, '.')));
  }
};

TEST_F(ModeTest, EveryChangeEndsInTheNewModesTopologies) {
  startIn(mstp_);
  forEveryChange([&](Mode const& to) { changeAndExpectPublished(to); });
}

TEST_F(ModeTest, EveryChangeWaitsForReadinessButIsPublishedAtOnce) {
  startIn(mstp_);
  forEveryChange([&](Mode const& to) {
    std::string const before = mapping();
    plane->hardwareConfiguredIs(false);
    changeAndExpectPublished(to);
    settle();
    EXPECT_EQ(mapping(), before);
    plane->hardwareConfiguredIs(true);
    EXPECT_THAT(takeOutput(), IsEmpty());
  });
}

TEST_F(ModeTest, EveryChangeMadeWhileStoppedIsCaughtUpWithSilently) {
  startIn(mstp_);
  forEveryChange([&](Mode const& to) {
    host.stop();
    cli->forceProtocolVersionIs(to.version);
    host.start();
    EXPECT_THAT(takeOutput(), IsEmpty());
  });
}

TEST_F(ModeTest, RestartKeepsEveryTopologyAndItsIdentifier) {
  startIn(mstp_);
  for (Mode const& mode : modes) {
    cli->forceProtocolVersionIs(mode.version);
    settle();
    takeOutput();
    play("show bridging/topology/config");
    Lines const before = takeOutput();
    play(R"(
      stop
      start
      advance 0.1
      show bridging/topology/config)");
    EXPECT_EQ(takeOutput(), before) << mode.version;
  }
}

TEST_F(ModeTest, VlansLeaveNoStpAtOnceUnlessTheyBelongThere) {
  startIn(none_);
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
