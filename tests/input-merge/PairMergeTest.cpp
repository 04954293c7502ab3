/*
 * Covers backup interface pairs and disabled VLANs on their way from the command line's input into
 * the merged configuration. A pair is held twice, under its primary interface and as a reference
 * under its backup interface. The merged reference has to point to the merged pair and not to the
 * input's object, whichever of the two input entries comes first.
 */
#include "tests/input-merge/MergeTest.h"

namespace {

using Bridging::VlanId;

class PairMergeTest : public MergeTest {
 protected:
  // Adds the pair first and the reference second, which a running merge sees as two separate
  // changes.
  static Kel::Ptr<Stp::BackupIntfConfig> addPair(Stp::ConfigBase& config, char const* primary,
                                                 char const* backup) {
    auto pair = config.backupIntfConfigIs(primary, backup);
    config.backupToBackupIntfConfigIs(backup, pair);
    return pair;
  }

  void expectMergedPair(char const* primary, char const* backup) {
    auto const pair = merged->backupIntfConfig(primary);
    // Leaves this helper before a null pair is used; the calling test goes on.
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->backupIntfName(), backup);
    EXPECT_EQ(merged->backupToBackupIntfConfig(backup), pair);
  }
};

TEST_F(PairMergeTest, PairsReferencesAndVlansComeAndGoWithTheCommandLines) {
  startMerge();
  auto const pair = addPair(*cli, "eth1", "eth2");
  expectMergedPair("eth1", "eth2");
  play(R"(
    set stp/input/config/cli.backupIntfConfig[eth1].backupPreferredVlans[10] true
    del stp/input/config/cli.backupIntfConfig[eth1].backupPreferredVlans[10]
    expect stp/config.backupIntfConfig[eth1].backupPreferredVlans count 0
    set stp/input/config/cli.disabledVlan[10] false
    expect stp/config.disabledVlan[10] false
    del stp/input/config/cli.disabledVlan[10]
    expect stp/config.disabledVlan count 0
    del stp/input/config/cli.backupIntfConfig[eth1]
    expect stp/config.backupIntfConfig count 0)");
  // The test still holds the deleted pair and can therefore see that nothing listens to it any
  // more.
  EXPECT_FALSE(pair->hasNotifiees());

  cli->backupToBackupIntfConfigIs("eth2", nullptr);
  play("expect stp/config.backupToBackupIntfConfig count 0");
}

TEST_F(PairMergeTest, AReferenceThatComesBeforeItsPairIsResolvedWithThePair) {
  startMerge();
  auto const pair = Kel::make<Stp::BackupIntfConfig>("eth1", "eth2");
  cli->backupToBackupIntfConfigIs("eth2", pair);
  // The reference cannot be resolved yet, because the input has no pair entry for eth1; putting
  // the pair resolves it without another write to the reference.
  EXPECT_FALSE(merged->backupToBackupIntfConfig("eth2"));
  cli->backupIntfConfigPut(pair);
  expectMergedPair("eth1", "eth2");

  cli->backupIntfConfigDel("eth1");
  cli->backupIntfConfigPut(pair);
  expectMergedPair("eth1", "eth2");
}

TEST_F(PairMergeTest, AReferenceNamesNoPairEntryThatTheMergeHasDeleted) {
  auto const pair = addPair(*cli, "eth1", "eth2");
  startMerge();
  cli->backupIntfConfigDel("eth1");
  play("expect stp/config.backupToBackupIntfConfig count 1");
  // The entry is still counted but refers to nothing.
  EXPECT_FALSE(merged->backupToBackupIntfConfig("eth2"));

  cli->backupIntfConfigPut(pair);
  expectMergedPair("eth1", "eth2");
}

TEST_F(PairMergeTest, WhatSurvivedARestartIsMadeEqualToTheCommandLine) {
  auto const kept = addPair(*merged, "eth1", "eth2");
  kept->backupPreferredVlansIs(VlanId(10), true);
  addPair(*cli, "eth1", "eth2")->backupPreferredVlansIs(VlanId(20), true);
  // eth3 changes its backup from eth4 to eth5, and eth6 is unknown to the command line. That
  // leaves the pairs eth1 and eth3 and the references eth2 and eth5, two of each.
  addPair(*merged, "eth3", "eth4");
  addPair(*cli, "eth3", "eth5");
  addPair(*merged, "eth6", "eth7");
  merged->disabledVlanIs(VlanId(30), true);

  startMerge();
  // A matching pair is corrected in place, so the object stays the same while VLAN 10 goes and 20
  // comes.
  EXPECT_EQ(merged->backupIntfConfig("eth1"), kept);
  expectMergedPair("eth1", "eth2");
  expectMergedPair("eth3", "eth5");
  play(R"(
    expect stp/config.backupIntfConfig count 2
    expect stp/config.backupToBackupIntfConfig count 2
    expect stp/config.backupIntfConfig[eth1].backupPreferredVlans[10] absent
    expect stp/config.backupIntfConfig[eth1].backupPreferredVlans[20] true
    expect stp/config.disabledVlan count 0)");
}

TEST_F(PairMergeTest, AnInputEntryThatIsReplacedInPlaceIsFollowed) {
  auto const old = addPair(*cli, "eth1", "eth2");
  startMerge();
  auto const next = Kel::make<Stp::BackupIntfConfig>("eth1", "eth2");
  cli->backupIntfConfigPut(next);
  next->preemptionDelayIs(35);
  // Written last, so a merge that still followed the old object would end up with 99.
  old->preemptionDelayIs(99);
  EXPECT_EQ(merged->backupIntfConfig("eth1")->preemptionDelay(), 35);

  cli->backupIntfConfigPut(Kel::make<Stp::BackupIntfConfig>("eth1", "eth3"));
  play("expect stp/config.backupIntfConfig[eth1].backupIntfName eth3");
}

TEST_F(PairMergeTest, AMergedEntryThatWasDeletedIsRebuiltWhenItsPairIsNotifiedAgain) {
  auto const pair = addPair(*cli, "eth1", "eth2");
  startMerge();
  merged->backupIntfConfigDel("eth1");
  merged->backupToBackupIntfConfigDel("eth2");
  // A change within the pair does not bring the merged entry back. The notification of the
  // collection does, and the rebuilt entry picks up the 35.
  pair->preemptionDelayIs(35);
  EXPECT_FALSE(merged->backupIntfConfig("eth1"));

  cli->backupIntfConfigNotify();
  expectMergedPair("eth1", "eth2");
  play("expect stp/config.backupIntfConfig[eth1].preemptionDelay 35");
}

}  // namespace
