#include <algorithm>

#include "tests/backup/ReportedBackupTest.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAre;

class MacMoveTest : public ReportedBackupTest {
 protected:
  static constexpr int routed = 0xaa;

  // The addresses from `first` to `last`, in the order in which a sweep takes them.
  static Addrs inSweepOrder(int first, int last) {
    Kel::HashMap<Quarn::EthAddr, int> mirror;
    for (int n = first; n <= last; ++n) mirror.insert(addr(n), n);
    Addrs order;
    for (auto const& entry : mirror) order.push_back(entry.value);
    return order;
  }

  void addVlanInterface() {
    play(R"(
      add interface/status/eth/intf.intfStatus[Vlan10]
      set interface/status/eth/intf.intfStatus[Vlan10].routedAddr 02:00:00:00:00:aa)");
  }

  Addrs const a = inSweepOrder(1, 7);
};

TEST_F(MacMoveTest, TheFrameIsTaggedOnlyOnATrunkOutsideItsNativeVlanAndPaddedWithZeros) {
  struct Case {
    U16 vlan;
    char const* switchport;
    std::string afterAddresses;
  };
  for (auto const& [vlan, switchport, afterAddresses] : {
           Case{100, "trunk,1", "8100e064fffe"},
           Case{100, "trunk,100", "fffe"},
           Case{4094, "trunk,0", "8100effefffe"},
           Case{10, "access,1", "fffe"},
           Case{10, "routed,1", "fffe"},
           Case{10, "77,1", "fffe"},
       }) {
    std::string const topology = Kel::concat("Bkup", vlan);
    play(Kel::concat("set bridging/config.switchIntfConfig[eth2].switchportModeAndNativeVlan ",
                     switchport));
    learn({7}, "eth3", vlan);
    report(topology);
    portIs("eth2", "forwarding", topology);
    withdraw(topology);

    std::string frame = "011c00000003020000000007" + afterAddresses;
    frame.resize(120, '0');
    EXPECT_THAT(takeOutput(), ElementsAre("frame eth2 " + frame)) << switchport;
  }
}

TEST_F(MacMoveTest, TheRoutedAddressLeadsAndTheRestFollowInPacedBursts) {
  configure("initialMacMoveDelay 50");
  addVlanInterface();
  learn(a);
  learn({9}, "eth3", 11);
  report();
  portIs("eth2", "forwarding");
  EXPECT_THAT(movedWithin(0.049), IsEmpty());
  EXPECT_THAT(movedWithin(0.001), ElementsAre(routed, a[0], a[1], a[2]));
  EXPECT_THAT(movedWithin(0.009), IsEmpty());
  EXPECT_THAT(movedWithin(0.001), ElementsAre(a[3], a[4], a[5]));
  EXPECT_THAT(movedWithin(0.010), ElementsAre(a[6]));
  EXPECT_THAT(movedWithin(5), IsEmpty());
}

TEST_F(MacMoveTest, AddressesOnThePairItselfAreNotMovedButUseUpTheBurst) {
  configure("interMacMoveBurstDelay 0");
  learn(a);
  learn({a[0]}, "eth1");
  learn({a[2]}, "eth2");
  report();
  portIs("eth1", "forwarding");
  EXPECT_THAT(takeMoved("eth1"), ElementsAre(a[1]));
  host.advance(0);
  EXPECT_THAT(takeMoved("eth1"), ElementsAre(a[3], a[4], a[5]));
}

TEST_F(MacMoveTest, NothingMovesWithoutAPairAForwardingPortOrABurstSize) {
  addVlanInterface();
  learn(a);
  report();
  portIs("eth3", "forwarding");
  portIs("eth1", "learning");
  configure("macMoveBurst 0");
  portIs("eth2", "forwarding");
  configure("macMoveBurst 3");
  EXPECT_THAT(movedWithin(5), IsEmpty());
}

TEST_F(MacMoveTest, ASweepSeesTheTableAsItIsBetweenBursts) {
  Addrs const b = inSweepOrder(1, 9);
  learn({b[1], b[2], b[3], b[4], b[5], b[6], b[8]});
  report();
  portIs("eth2", "forwarding");
  EXPECT_THAT(takeMoved(), ElementsAre(b[1], b[2], b[3]));
  forget(b[4]);  // The bookmark.
  learn({b[0], b[7]});
  learn({b[5]}, "eth2");
  EXPECT_THAT(movedWithin(5), ElementsAre(b[6], b[7], b[8]));
}

TEST_F(MacMoveTest, ASweepSurvivesABlockedPortOnlyUntilItsNextBurstIsDue) {
  learn(a);
  report();
  portIs("eth2", "forwarding");
  portIs("eth2", "blocking");
  portIs("eth2", "forwarding");
  EXPECT_THAT(takeMoved(), ElementsAre(a[0], a[1], a[2], a[3], a[4], a[5]));

  portIs("eth2", "blocking");
  EXPECT_THAT(movedWithin(5), IsEmpty());
  portIs("eth2", "forwarding");
  EXPECT_THAT(takeMoved(), ElementsAre(a[0], a[1], a[2]));
}

TEST_F(MacMoveTest, ASweepEndsWithItsPortItsTopologyOrItsPair) {
  learn(a);
  for (std::string const& gone : {reportOf("Bkup10") + ".topoPortStatus[eth2]", reportOf("Bkup10"),
                                  std::string("interface/config/all.intfConfig[eth1]")}) {
    report();
    portIs("eth2", "forwarding");
    EXPECT_THAT(takeMoved(), SizeIs(3)) << gone;
    play("del " + gone);
    EXPECT_THAT(movedWithin(5), IsEmpty()) << gone;
  }
}

TEST_F(MacMoveTest, APortThatAlreadyForwardsIsSweptAfterARestartAndWhenItsReportIsReplaced) {
  learn({1, 2});
  play("stop");
  report();
  portIs("eth2", "forwarding");
  play("start");
  EXPECT_THAT(movedWithin(1), UnorderedElementsAre(1, 2));

  using namespace Bridging::Topology;
  auto const forwardingPort = [] {
    auto port = Kel::make<TopoPortStatus>(Quarn::IntfId("eth2"));
    port->stateIs(PortState::forwarding);
    return port;
  };
  auto const topology = Kel::make<TopoStatus>("Bkup10");
  topology->topoPortStatusPut(forwardingPort());
  entity<Status>("bridging/topology/status")->topoStatusPut(topology);
  EXPECT_THAT(movedWithin(1), UnorderedElementsAre(1, 2));
  topology->topoPortStatusPut(forwardingPort());
  EXPECT_THAT(movedWithin(1), UnorderedElementsAre(1, 2));
}

TEST_F(MacMoveTest, AFrameThatFailsIsTheFirstOfTheNextBurst) {
  addVlanInterface();
  learn(a);
  report();
  auto const socket = scriptSocketOf("eth2");
  socket->framesToPass = 0;
  portIs("eth2", "forwarding");
  EXPECT_THAT(movedWithin(0.025), IsEmpty());
  EXPECT_EQ(socket->txFailures(), 3U);

  socket->framesToPass = 2;
  EXPECT_THAT(movedWithin(0.02), ElementsAre(routed, a[0]));
  socket->framesToPass = 100;
  EXPECT_THAT(movedWithin(0.01), ElementsAre(a[1], a[2], a[3]));
}

TEST_F(MacMoveTest, ASweepWaitsForItsPortsConfigurationAndSocket) {
  learn({1});
  report();
  play(R"(
    del bridging/config.switchIntfConfig[eth2]
    del interface/status/eth/intf.intfStatus[eth2])");
  traceLevelsIs({2});
  portIs("eth2", "forwarding");
  play("add bridging/config.switchIntfConfig[eth2]");
  EXPECT_THAT(movedWithin(0.01), IsEmpty());
  EXPECT_THAT(takeTraces(), testing::IsSupersetOf({
                                "Missing swIntfConfig for eth2 vlan : 10 src : 02:00:00:00:00:01",
                                "Missing pam for eth2 vlan : 10 src : 02:00:00:00:00:01",
                            }));
  play("add interface/status/eth/intf.intfStatus[eth2] type=Interface::EthLagIntfStatus");
  EXPECT_THAT(movedWithin(0.01), ElementsAre(1));
}

// Without a pause between bursts, a frame that keeps failing is tried again once per 10 ms.
TEST_F(MacMoveTest, AFrameThatKeepsFailingIsTriedAgainAtAFloorPace) {
  configure("interMacMoveBurstDelay 0");
  addVlanInterface();
  learn(a);
  report();
  traceLevelsIs({2});
  for (bool const hasSocket : {true, false}) {
    SCOPED_TRACE(hasSocket ? "failing socket" : "no socket");
    auto const socket = scriptSocketOf("eth2");
    socket->framesToPass = 0;
    if (!hasSocket) parent().ethDevPamCollection()->intfPamDel(Quarn::IntfId("eth2"));
    portIs("eth2", "forwarding");
    EXPECT_THAT(movedWithin(0.1), IsEmpty());
    std::size_t const missing = std::ranges::count_if(
        takeTraces(), [](std::string const& trace) { return trace.starts_with("Missing pam"); });
    EXPECT_EQ(hasSocket ? socket->txFailures() : missing, 11U);

    scriptSocketOf("eth2");
    EXPECT_THAT(movedWithin(0.02), SizeIs(a.size() + 1));
    portIs("eth2", "blocking");
  }
}

TEST_F(MacMoveTest, NoFrameGoesOutWithoutTheBridgingConfigurationOrTheSockets) {
  report();
  auto const send = [&] { return machine().sendMacMove(Quarn::IntfId("eth2"), addr(1), addr(2)); };
  auto const config = parent().bridgingConfigDel();
  EXPECT_FALSE(send());
  parent().bridgingConfigIs(config);
  EXPECT_TRUE(send());
  parent().ethDevPamCollectionDel();
  EXPECT_FALSE(send());
  EXPECT_THAT(takeMoved(), ElementsAre(1));
}

TEST_F(MacMoveTest, ASweepEndsThoughItsBookmarkIsTheAllZeroAddress) {
  configure("macMoveBurst 1");
  addVlanInterface();
  Addrs expected = inSweepOrder(0, 7);
  learn(expected);
  report();

  // It leads the sweep, so it takes a frame that fails to leave the bookmark on it.
  ASSERT_EQ(expected.front(), 0);
  auto const socket = scriptSocketOf("eth2");
  socket->framesToPass = 1;
  portIs("eth2", "forwarding");
  socket->framesToPass = 1000;
  expected.insert(expected.begin(), routed);
  EXPECT_EQ(movedWithin(5), expected);
}

}  // namespace
