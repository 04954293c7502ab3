#include "platform/interface/EthDevPamManager.h"

#include <gmock/gmock.h>
#include <net/if.h>

#include <string>

#include "platform/kel/Log.h"
#include "platform/net/SocketPam.h"
#include "tests/support/NetNamespace.h"

namespace {

using Interface::EthDevPamManager;
using testing::ElementsAre;

// Real sockets in simulated time, in a namespace where the device "eth2" is made only when a test
// says so.
class EthDevPamManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!NetNamespace::enter()) GTEST_SKIP() << "No network namespace is to be had.";
    EthDevPamManager::isOnWireIs(true);
    manager->enabledIs(true);
    devices->intfStatusIs(eth2, Kel::make<Interface::EthPhyIntfStatus>(eth2));
  }
  void TearDown() override { EthDevPamManager::isOnWireIs(false); }

  static void run(Kel::Seconds duration) { Kel::activityManager()->runFor(duration); }

  // Whether a frame sent on the interface's socket reaches the other end of the veth.
  bool reachesTheNeighbour() {
    auto const neighbour = Kel::make<Quarn::SocketPam>("neighbour", 0, 1);
    send();
    return neighbour->rxPkt() != nullptr;
  }
  // Within a second the loss is logged once, and a new socket sends to the new neighbour.
  void expectOpenedAgain(Kel::Ptr<Quarn::Pam> const& old) {
    run(EthDevPamManager::reopenDelay);
    EXPECT_NE(sockets->intfPam(eth2), old);
    EXPECT_TRUE(reachesTheNeighbour());
    EXPECT_THAT(logs, ElementsAre("The packet socket on eth2 has lost its network device."));
  }
  void send() {
    Quarn::Pkt pkt;
    pkt.newSharedHeadData(60);
    sockets->intfPam(eth2)->txPkt(pkt);
  }

  Quarn::IntfId const eth2{"eth2"};
  Kel::Ptr<Interface::DeviceIntfStatusDir> const devices =
      Kel::make<Interface::DeviceIntfStatusDir>("disd");
  Kel::Ptr<Interface::PamDesiredIntfDir> const desired =
      Kel::make<Interface::PamDesiredIntfDir>("pdid");
  Kel::Ptr<Interface::EthDevPamCollection> const sockets =
      Kel::make<Interface::EthDevPamCollection>("edpc");
  Kel::Ptr<EthDevPamManager> const manager = Kel::make<EthDevPamManager>(desired, sockets, devices);
  std::vector<std::string> logs;
  Kel::LogSink const sink{[this](Kel::LogRecord const& log) { logs.emplace_back(log.text); }};
};

TEST_F(EthDevPamManagerTest, ASocketWhoseDeviceComesLateIsOpenedOnceTheDeviceIsThere) {
  desired->intfIs(eth2, true);
  run(10 * EthDevPamManager::reopenDelay);
  EXPECT_FALSE(sockets->intfPam(eth2));
  EXPECT_THAT(logs, ElementsAre("Cannot open a packet socket on eth2: No such device."));

  ASSERT_TRUE(NetNamespace::addVeth());
  run(EthDevPamManager::reopenDelay);
  auto const pam = sockets->intfPam(eth2);
  ASSERT_TRUE(pam);
  EXPECT_TRUE(reachesTheNeighbour());
  EXPECT_EQ(pam->txFailures(), 0U);
  EXPECT_EQ(logs.size(), 1U);
}

// Made again, the device has a new index; the old socket would send nothing for good. The loss
// shows to a send, or to the drain of the socket, which reads the error that the deletion left.
TEST_F(EthDevPamManagerTest, ASocketWhoseDeviceIsMadeAgainIsOpenedAgainOnTheNewDevice) {
  ASSERT_TRUE(NetNamespace::addVeth());
  desired->intfIs(eth2, true);
  for (bool const bySending : {true, false}) {
    SCOPED_TRACE(bySending ? "a send" : "a receive");
    logs.clear();
    auto const old = sockets->intfPam(eth2);
    ASSERT_TRUE(old);
    ASSERT_TRUE(NetNamespace::ip("link del eth2") && NetNamespace::addVeth());
    if (bySending) {
      EXPECT_FALSE(reachesTheNeighbour());
    } else {
      while (old->rxPkt()) {
      }
    }
    expectOpenedAgain(old);
  }
}

// Renamed, the old device takes the socket along and sends without a failure, beside a new device
// of the interface's name.
TEST_F(EthDevPamManagerTest, ASocketWhoseDeviceGaveItsNameToANewOneMovesToTheNewOne) {
  ASSERT_TRUE(NetNamespace::addVeth());
  desired->intfIs(eth2, true);
  auto const old = sockets->intfPam(eth2);
  ASSERT_TRUE(NetNamespace::ip("link set eth2 down") &&
              NetNamespace::ip("link set neighbour down"));
  ASSERT_TRUE(NetNamespace::ip("link set eth2 name was2") &&
              NetNamespace::ip("link set neighbour name wasNeighbour") &&
              NetNamespace::ip("link set was2 up") && NetNamespace::ip("link set wasNeighbour up"));
  ASSERT_TRUE(NetNamespace::addVeth());
  send();
  EXPECT_EQ(old->txFailures(), 0U);
  expectOpenedAgain(old);
}

TEST_F(EthDevPamManagerTest, ALinkThatIsDownKeepsItsSocketAndAGoneDeviceIsWaitedFor) {
  ASSERT_TRUE(NetNamespace::addVeth());
  desired->intfIs(eth2, true);
  auto const pam = sockets->intfPam(eth2);
  ASSERT_TRUE(NetNamespace::ip("link set eth2 down"));
  send();
  run(10 * EthDevPamManager::reopenDelay);
  EXPECT_EQ(sockets->intfPam(eth2), pam);

  ASSERT_TRUE(NetNamespace::ip("link del eth2"));
  send();
  run(10 * EthDevPamManager::reopenDelay);
  EXPECT_FALSE(sockets->intfPam(eth2));
  ASSERT_TRUE(NetNamespace::addVeth());
  run(EthDevPamManager::reopenDelay);
  EXPECT_TRUE(sockets->intfPam(eth2) && reachesTheNeighbour());
  EXPECT_THAT(logs, ElementsAre("The packet socket on eth2 has lost its network device."));
}

// Made again under the index that it had, the device shows no change of index: the socket's own
// binding tells that the device it was bound to has gone. The first frame then goes out already.
TEST_F(EthDevPamManagerTest, ASocketWhoseDeviceIsMadeAgainUnderItsIndexIsOpenedAgain) {
  ASSERT_TRUE(NetNamespace::addVeth());
  desired->intfIs(eth2, true);
  auto const old = sockets->intfPam(eth2);
  ASSERT_TRUE(old);
  std::string const index = std::to_string(if_nametoindex("eth2"));
  ASSERT_TRUE(
      NetNamespace::ip("link del eth2") &&
      NetNamespace::ip("link add name eth2 index " + index + " type veth peer name neighbour") &&
      NetNamespace::ip("link set eth2 up") && NetNamespace::ip("link set neighbour up"));
  ASSERT_EQ(std::to_string(if_nametoindex("eth2")), index);
  expectOpenedAgain(old);
}

}  // namespace
