// A topology's report or configuration can be replaced in a single change.

#include "tests/topology-status/TopologyTest.h"
#include "topology-status/BrTopologyStatusConfigSm.h"
#include "topology-status/TopologyStatusConfigSm.h"

namespace {

using namespace Bridging::Topology;

// The agent starts and Cist is reported with the plane's reports on. They are switched off
// afterwards, so that status entries change only when a test writes them. The two members below
// are initialized before the constructor's body and thus before the start.
struct ReplacedEntryTest : TopologyTest {
  ReplacedEntryTest() {
    play("start");
    report("Cist");
    play("peer forwarding off");
  }

  Kel::Ptr<Status> status = entity<Status>("bridging/topology/status");
  Kel::Ptr<Config> config = entity<Config>("bridging/topology/config");
};

TEST_F(ReplacedEntryTest, ANewReportIsFollowedAndTheOldOneLeft) {
  // Holding the old entry keeps it alive after the swap, so that its listeners can be checked.
  auto const old = status->topoStatus("Cist");
  auto const replacement = Kel::make<TopoStatus>("Cist", old->nonce());
  // The new report lists eth1 only. eth2 is added to it later and must be followed; eth3 and eth4
  // are no longer reported, so their ports end up disabled.
  replacement->topoPortStatusIs(Quarn::IntfId("eth1"), 50);
  status->topoStatusPut(replacement);
  EXPECT_FALSE(old->hasNotifiees());
  play(R"(
    add bridging/topology/status.topoStatus[Cist].topoPortStatus[eth2] nonce=51
    expect bridging/topology/config.topoConfig[Cist].topoPortConfig count 2
    expect bridging/topology/config.topoConfig[Cist].topoPortConfig[eth2].nonce 51
    expect stp/config.stpiConfig[Common].mstiConfig[Cist].enabled true
    expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth1].enabledNonce 50
    for P in 1..2: expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth$P].enabled true
    for P in 3..4: expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth$P].enabled false)");
}

TEST_F(ReplacedEntryTest, ANewConfigurationGetsItsPortEntriesAtTheNextReport) {
  auto const replacement = Kel::make<TopoConfig>("Cist", 7, PortState::forwarding);
  config->topoConfigPut(replacement);
  EXPECT_TRUE(replacement->topoPortConfig().empty());

  // The machine for "Cist" outlives the swap, so its name is still taken.
  EXPECT_THROW(creator().brTopoStatusConfigSm()->topologyStatusConfigSmIs(
                   Kel::noActivity, "Cist", status->topoStatus("Cist"), replacement),
               Kel::NameInUseException);

  // Repeats the notification without changing the report; that is enough to fill in all four
  // ports.
  status->topoStatusNotify("Cist");
  EXPECT_EQ(replacement->topoPortConfig().size(), 4);
}

}  // namespace
