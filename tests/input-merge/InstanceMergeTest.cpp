/*
 * Checks how STP instances and their ports get from the command line's input and the external
 * input into the merged configuration. The command line decides which instances are merged; the
 * external input adds its port costs to an instance that the command line has too. The fixture
 * keeps pointers to the two external ports, so a test can change their costs and then see which of
 * them the merge still follows.
 */
#include "tests/input-merge/MergeTest.h"

namespace {

using testing::ElementsAre;

// The external input has an instance with a port, and in it an MST instance with a port.
class InstanceMergeTest : public MergeTest {
 protected:
  InstanceMergeTest() {
    auto const instance = external()->stpiConfigIs("Common");
    instancePort = instance->stpiPortConfigIs("eth1");
    mstiPort = instance->mstiConfigIs("Msti5", 5)->mstiPortConfigIs("eth1");
    setCosts(100);
  }

  // Writes through the kept pointers, so it also reaches ports whose instance has been taken out
  // of the external input.
  void setCosts(int cost) {
    instancePort->extPathCostIs(cost);
    mstiPort->intPathCostIs(cost);
  }

  void expectCosts(int instanceCost, int mstiCost) {
    play(Kel::concat("expect stp/config.stpiConfig[Common].stpiPortConfig[eth1].extPathCost ",
                     instanceCost));
    play(Kel::concat(
        "expect stp/config.stpiConfig[Common].mstiConfig[Msti5].mstiPortConfig[eth1].intPathCost ",
        mstiCost));
  }

  Kel::Ptr<Stp::Input::MstiConfig> configure(Stp::InstanceId id = 5) {
    return cli->stpiConfigIs("Common")->mstiConfigIs("Msti5", id);
  }

  Kel::Ptr<Stp::Input::StpiPortConfig> instancePort;
  Kel::Ptr<Stp::Input::MstiPortConfig> mstiPort;
};

TEST_F(InstanceMergeTest, InstancesComeFromTheCommandLineAlone) {
  startMerge();
  play(R"(
    expect stp/config.stpiConfig count 0
    add stp/input/config/cli.stpiConfig[Common]
    expect stp/config.stpiConfig[Common].mstiConfig count 0
    add stp/input/config/cli.stpiConfig[Common].mstiConfig[Msti5] instanceId=5
    expect stp/config.stpiConfig[Common].mstiConfig[Msti5].instanceId 5)");
  expectCosts(100, 100);
}

TEST_F(InstanceMergeTest, AnInstanceThatWasReportedFirstGetsTheExternalSettings) {
  startMerge();
  // The merged instance exists before the command line names it, and its enabled flag has to
  // survive the merge.
  merged->stpiConfigIs("Common")->mstiConfigIs("Msti5", 5)->enabledIs(true);
  configure();
  expectCosts(100, 100);
  play("expect stp/config.stpiConfig[Common].mstiConfig[Msti5].enabled true");
}

TEST_F(InstanceMergeTest, AnInstanceThatIsAddedAgainGetsTheExternalSettingsAgain) {
  configure();
  startMerge();
  cli->stpiConfigDel("Common");
  setCosts(200);
  // The merged instance outlives its command-line entry but is cut off from the external input, so
  // 200 does not arrive until configure() adds the entry again.
  expectCosts(100, 100);
  configure();
  expectCosts(200, 200);

  cli->stpiConfig("Common")->mstiConfigDel("Msti5");
  setCosts(300);
  // Deleting the MST instance alone cuts off its port alone, hence 300 beside 200.
  expectCosts(300, 200);
  configure();
  expectCosts(300, 300);
}

TEST_F(InstanceMergeTest, AMergedMstInstanceKeepsItsFirstId) {
  configure()->bridgePriorityIs(4096);
  startMerge();
  cli->stpiConfig("Common")->mstiConfigDel("Msti5");
  play("expect stp/config.stpiConfig[Common].mstiConfig[Msti5].bridgePriority 4096");
  // The new id 6 is not taken over, but the new entry is followed all the same, as the priority
  // 8192 shows.
  configure(6)->bridgePriorityIs(8192);
  play(R"(
    expect stp/config.stpiConfig[Common].mstiConfig[Msti5].instanceId 5
    expect stp/config.stpiConfig[Common].mstiConfig[Msti5].bridgePriority 8192)");
}

TEST_F(InstanceMergeTest, TheExternalEntriesAreDetachedAndAttachedAsTheyGoAndCome) {
  configure();
  startMerge();
  traceLevelsIs({7});
  auto const msti = external()->stpiConfig("Common")->mstiConfigDel("Msti5");
  setCosts(200);
  expectCosts(200, 100);
  auto const instance = external()->stpiConfigDel("Common");
  // The MST instance goes back into its parent while that is detached, so the single put at the
  // end has to attach both levels again.
  instance->mstiConfigPut(msti);
  setCosts(300);
  expectCosts(200, 100);
  external()->stpiConfigIs("Vl10");
  EXPECT_THAT(takeTraces(), ElementsAre("InputStpiConfigSm::handleMstiConfigSecondary Msti5: "
                                        "removing secondary from MstiConfigSm",
                                        "StpInputConfigSm::handleStpiConfigSecondary Common: "
                                        "removing secondary from StpiConfigSm",
                                        "StpInputConfigSm::handleStpiConfigSecondary Vl10: no "
                                        "match in primary input, so not syncing"));

  external()->stpiConfigPut(instance);
  expectCosts(300, 300);
}

}  // namespace
