#include "platform/interface/EthDevPamManager.h"

#include <gmock/gmock.h>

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
  auto const neighbour = Kel::make<Quarn::SocketPam>("neighbour", 0, 1);
  Quarn::Pkt pkt;
  pkt.newSharedHeadData(60);
  pam->txPkt(pkt);
  EXPECT_EQ(pam->txFailures(), 0U);
  EXPECT_TRUE(neighbour->rxPkt());
  EXPECT_EQ(logs.size(), 1U);
}

}  // namespace
