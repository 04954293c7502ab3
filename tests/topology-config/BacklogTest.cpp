#include "platform/kel/ActivityManager.h"
#include "tests/topology-config/TopologyConfigTest.h"
#include "topology-config/VlanConfigCodef.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::VlanId;
using testing::ElementsAre;

// Notes the order in which VLANs are mapped, each of which takes `cost` seconds.
struct SlowWatcher : Bridging::Topology::Config::Notifiee {
  void onVidToTopoMap(VlanId vid) override {
    order.push_back(vid.value());
    Kel::activityManager()->simulatedTimeInc(cost);
  }

  Kel::Seconds cost = 0;
  std::vector<int> order;
};

class BacklogTest : public TopologyConfigTest {
 protected:
  BacklogTest() {
    start(rstp_, {});
    watcher.notifierIs(config);
  }

  VlanConfigCodef& processor() const { return *machine().vlanConfigCodef(); }

  SlowWatcher watcher;
};

TEST_F(BacklogTest, BurstIsHandledOnceInAscendingOrderAfterItsEnd) {
  for (int const vid : {30, 10, 40, 20}) {
    vlan(vid);
    host.advance(0.009);
  }
  suspend(10);
  vlan(10)->adminStateIs(Bridging::VlanAdminState::active);
  deleteVlan(40);
  EXPECT_EQ(mapping(), "");
  host.advance(0.002);
  EXPECT_THAT(watcher.order, ElementsAre(10, 20, 30));
  EXPECT_EQ(processor().backlogSize(), 0U);
}

TEST_F(BacklogTest, PausedRunResumesAtItsBookmarkAndWrapsRound) {
  watcher.cost = processor().backlogQuantum() * 0.6;
  for (int const vid : {10, 20, 30, 40, 4094}) vlan(vid);
  EXPECT_EQ(processor().processBacklog(Kel::now()), 2U);
  vlan(5);
  settle();
  EXPECT_THAT(watcher.order, ElementsAre(10, 20, 30, 40, 4094, 5));
}

TEST_F(BacklogTest, RunHandlesOneVlanUnlessItsTimeWasUpBeforeItBegan) {
  processor().backlogQuantumIs(0);
  for (int const vid : {10, 20}) vlan(vid);
  EXPECT_EQ(processor().processBacklog(Kel::now() - 1), 0U);
  EXPECT_EQ(processor().processBacklog(Kel::now()), 1U);
}

TEST_F(BacklogTest, UpdateStageLearnsAtOnceOfAnEmptyBacklog) {
  RuskState& flags = *machine().ruskState();
  vlan(10);
  settle();
  EXPECT_FALSE(flags.topoConfigUpdated());
  flags.ruskInTopoConfigUpdateIs(true);
  EXPECT_TRUE(flags.topoConfigUpdated());
}

}  // namespace
}  // namespace Stp::VellocAgent
