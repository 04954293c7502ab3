/*
 * Checks the path cost, address and port channel guard flag that the agent derives for eth1 from
 * its interface entry. Each check puts a fresh entry of some kind under the name eth1 while the
 * agent runs, then reads the port's entry in "stp/config". TunnelStatus stands beside the physical
 * and aggregated kinds to show what happens to a kind that the agent's own code cannot name.
 */
#include "platform/kel/Introspection.h"
#include "tests/topology-status/TopologyTest.h"

namespace PathCostTests {

using Interface::EthIntfStatus;
using Interface::EthSpeed;

// A kind of interface that the agent does not know.
class TunnelStatus : public EthIntfStatus {
 public:
  KEL_TYPE(TunnelStatus, EthIntfStatus);
  using EthIntfStatus::EthIntfStatus;

  KEL_PLAIN(EthSpeed, speed);
  KEL_PLAIN(U64, lagSpeed);
};

KEL_DEFINE_TYPE(TunnelStatus);

struct PathCostTest : TopologyTest {
  PathCostTest() {
    play("start");
    report("Cist");
  }

  // Makes eth1 an interface of that kind, and returns its entry.
  template <class Kind, class SetUp>
  Stp::PortConfig const& portOf(SetUp const& setUp) {
    // The entry is filled in before it is put into the directory, so the agent meets it complete,
    // in one change. Read the result before the next call, which replaces the entry of the same
    // name.
    auto const status = Kel::make<Kind>(Quarn::IntfId("eth1"));
    status->portIdIs(1);
    setUp(*status);
    entity<Interface::EthIntfStatusDir>("interface/status/eth/intf")->intfStatusPut(status);
    return *stpConfig()->portConfig("eth1");
  }

  template <class Kind, class Speed>
  Stp::PathCost costOf(Speed speed) {
    return portOf<Kind>([&](Kind& status) { status.speedIs(speed); }).linkPathCost();
  }
};

TEST_F(PathCostTest, ALinkCostsWhatItsSpeedDoes) {
  // The index is the numeric value of EthSpeed; 0 and 9 both cost 2000.
  Stp::PathCost const costs[] = {2000, 2000000, 200000, 20000, 2000, 800, 500, 400, 200, 2000};
  for (U32 speed = 0; speed < std::size(costs); ++speed) {
    EXPECT_EQ(costOf<Interface::EthPhyIntfStatus>(EthSpeed(speed)), costs[speed]) << speed;
    EXPECT_EQ(costOf<TunnelStatus>(EthSpeed(speed)), costs[speed]) << speed;
  }
  EXPECT_EQ(portOf<EthIntfStatus>([](auto&) {}).linkPathCost(), 2000);
  // Applies to the last entry put, the plain EthIntfStatus.
  play("expect stp/config.portConfig[eth1].portChannelGuardEligible false");
}

TEST_F(PathCostTest, AnAggregationCostsOneLessThanTheSpeedThatItReaches) {
  // The highest step reached counts, less one: 24999 is still on the step of 10000 and costs 2000
  // - 1 = 1999, while 25000 costs 800 - 1 = 799. Below 10 the cost is 1999. The last speed does
  // not fit in 32 bits; cut down to them it would be 0 and cost 1999.
  std::pair<U64, Stp::PathCost> const costs[] = {
      {0, 1999},     {9, 1999},     {10, 1999999},      {99, 1999999}, {100, 199999},
      {999, 199999}, {1000, 19999}, {9999, 19999},      {10000, 1999}, {24999, 1999},
      {25000, 799},  {39999, 799},  {40000, 499},       {49999, 499},  {50000, 399},
      {99999, 399},  {100000, 199}, {U64{1} << 32, 199}};
  for (auto const& [speed, cost] : costs) {
    EXPECT_EQ(costOf<Interface::EthLagIntfStatus>(speed), cost) << speed;
  }
  play("expect stp/config.portConfig[eth1].portChannelGuardEligible true");
}

TEST_F(PathCostTest, TheLagSpeedOfAnUnknownKindWinsOverItsSpeed) {
  auto const& port = portOf<TunnelStatus>([](TunnelStatus& status) {
    status.speedIs(EthSpeed::speed1Gbps);
    status.lagSpeedIs(40000);
  });
  // 40000 gives 500 - 1 = 499, as for an aggregation, yet the guard flag stays false: a lagSpeed
  // alone does not make the port eligible.
  EXPECT_EQ(port.linkPathCost(), 499);
  EXPECT_FALSE(port.portChannelGuardEligible());
}

TEST_F(PathCostTest, APortWithoutAnAddressFallsBackByItsKind) {
  using Interface::EthPhyIntfStatus;
  auto const own = Quarn::EthAddr::fromText("02:00:00:00:00:0a");
  auto const burnedIn = Quarn::EthAddr::fromText("02:00:00:00:00:0b");
  auto const bridge = Quarn::EthAddr::fromText("02:00:00:00:00:0c");
  stpConfig()->bridgeAddrIs(bridge);
  auto const none = [](auto&) {};
  auto const withBurnedIn = [&](EthPhyIntfStatus& status) { status.burnedInAddrIs(burnedIn); };
  auto const withBoth = [&](EthPhyIntfStatus& status) {
    withBurnedIn(status);
    status.addrIs(own);
  };

  // Each expected address differs from the one before it, so an address left over from the
  // previous entry cannot pass. A physical port uses its own address, then the burned-in one, and
  // otherwise stays at zero; the other two kinds take the bridge's address.
  EXPECT_EQ(portOf<EthPhyIntfStatus>(withBoth).addr(), own);
  EXPECT_EQ(portOf<Interface::EthLagIntfStatus>(none).addr(), bridge);
  EXPECT_EQ(portOf<EthPhyIntfStatus>(withBurnedIn).addr(), burnedIn);
  EXPECT_EQ(portOf<TunnelStatus>(none).addr(), bridge);
  EXPECT_TRUE(portOf<EthPhyIntfStatus>(none).addr().isZero());
}

}  // namespace PathCostTests
