#include "tests/topology-config/TopologyConfigTest.h"
#include "topology-config/PrivateVlanData.h"

namespace Stp::VellocAgent {
namespace {

class PrivateVlanTest : public TopologyConfigTest {
 protected:
  // "Vl20>Vl10". The two directions of the map must agree.
  std::string links() const {
    PrivateVlanData const& data = *machine().privateVlanData();
    std::size_t listed = 0;
    for (auto const& [primary, mapping] : data.primaryTopologyMapping()) {
      EXPECT_FALSE(mapping->secondaryTopology().empty()) << primary;
      for (auto const& [secondary, isListed] : mapping->secondaryTopology()) {
        EXPECT_EQ(data.secondaryTopologyMapping(secondary), primary);
        ++listed;
      }
    }
    EXPECT_EQ(listed, data.secondaryTopologyMapping().size());
    return describe(data.secondaryTopologyMapping(),
                    [](auto const& link) { return Kel::concat(link.key, '>', link.value); });
  }
};

TEST_F(PrivateVlanTest, LinksFollowThePrimaryAtOnce) {
  primaryIs(20, 10);
  primaryIs(21, 10);
  start(rapidPvstp_, {10, 30});
  EXPECT_EQ(links(), "Vl20>Vl10 Vl21>Vl10");
  EXPECT_EQ(mapping(), "10:Vl10 20:Vl20 21:Vl21 30:Vl30");

  primaryIs(20, 30);
  EXPECT_EQ(links(), "Vl20>Vl30 Vl21>Vl10");
  primaryIs(21, 0);
  EXPECT_EQ(links(), "Vl20>Vl30");
  deleteVlan(30);
  EXPECT_EQ(links(), "");
  vlan(30);
  EXPECT_EQ(links(), "Vl20>Vl30");
  deleteVlan(20);
  EXPECT_EQ(links(), "");
}

TEST_F(PrivateVlanTest, LinkNeedsSpanningTreeOnBothVlansAndAnActiveSecondary) {
  primaryIs(20, 10);
  start(rapidPvstp_, {10});
  for (int const vid : {10, 20}) {
    disabledIs(vid, true);
    settle();
    EXPECT_EQ(links(), "") << vid;
    disabledIs(vid, false);
    settle();
    EXPECT_EQ(links(), "Vl20>Vl10") << vid;
  }
  suspend(20);
  settle();
  EXPECT_EQ(links(), "");
}

TEST_F(PrivateVlanTest, LinksExistInRapidPvstpOnly) {
  primaryIs(20, 10);
  start(rapidPvstp_, {10});
  cli->forceProtocolVersionIs(backup_);
  settle();
  EXPECT_EQ(links(), "");
  cli->forceProtocolVersionIs(rapidPvstp_);
  settle();
  EXPECT_EQ(links(), "Vl20>Vl10");
}

TEST_F(PrivateVlanTest, SuspendedPrimaryKeepsATopologyForItsSecondaryUntilItIsDeleted) {
  primaryIs(20, 10);
  suspend(10);
  start(rapidPvstp_, {});
  EXPECT_EQ(links(), "Vl20>Vl10");
  EXPECT_EQ(mapping(), "20:Vl20");
  EXPECT_EQ(topologies(), "NoStp Vl10 Vl20");

  disabledIs(10, true);
  deleteVlan(10);
  settle();
  EXPECT_EQ(topologies(), "NoStp Vl20");
}

// At the limit the room that a suspended primary kept for its secondaries goes to a waiting VLAN
// as soon as no active secondary follows it: the last one follows another primary, or none, or
// goes. A suspended secondary that still names it keeps nothing.
class SuspendedPrimaryTest : public PrivateVlanTest, public testing::WithParamInterface<int> {};

TEST_P(SuspendedPrimaryTest, GivesUpItsTopologyWithItsLastFollower) {
  plane->maximumTopologiesSupportedIs(4);
  primaryIs(20, 10);
  primaryIs(25, 10);
  suspend(10);
  suspend(25);
  start(rapidPvstp_, {30, 40});
  EXPECT_EQ(topologies(), "NoStp Vl10 Vl20 Vl30");
  EXPECT_EQ(waiting(), "40");

  bool const isDeleted = GetParam() < 0;
  if (isDeleted) {
    deleteVlan(20);
  } else {
    primaryIs(20, GetParam());
  }
  settle();
  EXPECT_EQ(topologies(), isDeleted ? "NoStp Vl30 Vl40" : "NoStp Vl20 Vl30 Vl40");
  EXPECT_EQ(mapping(), isDeleted ? "30:Vl30 40:Vl40" : "20:Vl20 30:Vl30 40:Vl40");
  EXPECT_EQ(waiting(), "");
  EXPECT_EQ(links(), GetParam() > 0 ? Kel::concat("Vl20>Vl", GetParam()) : "");
}

INSTANTIATE_TEST_SUITE_P(NewPrimary, SuspendedPrimaryTest, testing::Values(0, 30, 40, -1));

TEST_F(PrivateVlanTest, UnmappedTopologyOfAPrimaryThatWentUnseenIsDeleted) {
  primaryIs(20, 10);
  suspend(10);
  start(rapidPvstp_, {});
  host.stop();
  deleteVlan(10);
  host.start();
  EXPECT_EQ(topologies(), "NoStp Vl20");
}

TEST_F(PrivateVlanTest, SecondaryIsLinkedOnlyOnceItsPrimaryHasStoppedWaiting) {
  plane->maximumTopologiesSupportedIs(3);
  start(rapidPvstp_, {1, 5, 10});
  primaryIs(5, 10);
  settle();
  EXPECT_EQ(mapping(), "1:Vl1 5:Vl5");
  EXPECT_EQ(links(), "");

  deleteVlan(1);
  settle();
  EXPECT_EQ(links(), "Vl5>Vl10");
}

TEST_F(PrivateVlanTest, WaitingPrimaryIsMappedToTheTopologyThatItsSecondaryGetsForIt) {
  plane->maximumTopologiesSupportedIs(2);
  start(rapidPvstp_, {5, 10});
  plane->maximumTopologiesSupportedIs(3);
  primaryIs(5, 10);
  settle();
  EXPECT_EQ(mapping(), "10:Vl10 5:Vl5");
}

TEST_F(PrivateVlanTest, VlansMayNameEachOtherAsPrimary) {
  primaryIs(10, 20);
  primaryIs(20, 30);
  primaryIs(30, 10);
  start(rapidPvstp_, {});
  EXPECT_EQ(mapping(), "10:Vl10 20:Vl20 30:Vl30");
}

TEST_F(PrivateVlanTest, NewLinkTakesThePlaceOfTheOld) {
  primaryIs(20, 10);
  start(rapidPvstp_, {10, 30});
  machine().privateVlanData()->link("Vl20", "Vl30");
  EXPECT_EQ(links(), "Vl20>Vl30");
}

}  // namespace
}  // namespace Stp::VellocAgent
