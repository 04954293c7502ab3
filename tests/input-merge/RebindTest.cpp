/*
 * Moves a running merge machine from the command line's input to a second one and checks what is
 * kept, replaced or refused. Settings, pairs and disabled VLANs then come from the new input,
 * while the ports and instances of the old one stay merged, and its ports are still followed. An
 * entry that both inputs name is therefore a conflict. The last tests interrupt the move halfway,
 * from a callback on the merged mode.
 */
#include <functional>

#include "tests/input-merge/MergeTest.h"

namespace {

using Bridging::VlanId;

// The machine is moved from the command line's configuration to `next`.
class RebindTest : public MergeTest {
 protected:
  RebindTest() {
    cli->portConfigIs("eth1");
    cli->stpiConfigIs("Common");
    cli->backupIntfConfigIs("eth1", "eth2");
    cli->disabledVlanIs(VlanId(10), true);
    next->maxAgeIs(20);
    next->disabledVlanIs(VlanId(20), true);
  }

  void expectRefusal() {
    startMerge();
    EXPECT_THROW(merge->inPrimaryIs(next), Kel::NameInUseException);
    // Written after the refusal: 21 must not arrive, which shows that the machine does not go on
    // following next.
    next->maxAgeIs(21);
    play(R"(
      expect stp/config.maxAge 20
      expect stp/config.disabledVlan[20] absent)");
  }

  Kel::Ptr<Stp::Input::Config> const next = Kel::make<Stp::Input::Config>("next");
};

TEST_F(RebindTest, TheNewInputIsMergedAndTheOldOnesPortsGoOnFollowingIt) {
  startMerge();
  // This value comes from cliReq and not from the input that is exchanged, so it has to survive
  // the move.
  cliReq->counterUpdateRequestTimeIs(6);
  next->portConfigIs("eth2")->extPathCostIs(200);
  merge->inPrimaryIs(next);
  next->maxHopsIs(30);
  play(R"(
    set stp/input/config/cli.maxAge 99
    set stp/input/config/cli.portConfig[eth1].extPathCost 100
    expect stp/config.maxAge 20
    expect stp/config.maxHops 30
    expect stp/config.counterUpdateRequestTime 6
    expect stp/config.portConfig[eth1].extPathCost 100
    expect stp/config.portConfig[eth2].extPathCost 200
    expect stp/config.stpiConfig count 1
    expect stp/config.backupIntfConfig count 0
    expect stp/config.disabledVlan[10] absent
    expect stp/config.disabledVlan[20] true)");
}

TEST_F(RebindTest, APortOfBothInputsIsRefused) {
  next->portConfigIs("eth1");
  expectRefusal();
}

TEST_F(RebindTest, AnInstanceOfBothInputsIsRefused) {
  next->stpiConfigIs("Common");
  expectRefusal();
}

TEST_F(RebindTest, APairOfBothInputsIsRefused) {
  next->backupIntfConfigIs("eth1", "eth3");
  expectRefusal();
  play("expect stp/config.backupIntfConfig[eth1].backupIntfName eth2");
}

// Interferes with the machine as soon as the merged mode changes.
struct ModeWatcher : Stp::Config::NotifieeConst {
  ModeWatcher(Kel::Ptr<Stp::Config> const& merged, std::function<void()> action)
      : action(std::move(action)) {
    // Subscribes last, when action is already set, because a notification calls it.
    notifierIs(merged);
  }
  void onForceProtocolVersion() override { action(); }

  std::function<void()> action;
};

TEST_F(RebindTest, AMachineThatIsMarkedForDeletionOnTheWayNeitherMergesNorFollows) {
  startMerge();
  // Created after the first merge, so the change of mode that sets it off is the one that next
  // brings.
  ModeWatcher watcher(merged, [&] { merge->kelDoZombieReactors(true); });
  next->forceProtocolVersionIs(Stp::rstp_);
  merge->inPrimaryIs(next);
  play("expect stp/config.disabledVlan[20] absent");
  EXPECT_FALSE(next->hasNotifiees());
}

TEST_F(RebindTest, TheSettingsAreCopiedInOrderForAsLongAsThereIsAnInput) {
  startMerge();
  // Unbinding within the callback stops the copying there: the mode has arrived, txHoldCount has
  // not, and the old VLAN 10 is still merged.
  ModeWatcher watcher(merged, [&] { merge->inPrimaryIs(nullptr); });
  next->forceProtocolVersionIs(Stp::rstp_);
  next->txHoldCountIs(6);
  merge->inPrimaryIs(next);
  play(R"(
    expect stp/config.maxAge 20
    expect stp/config.forceProtocolVersion rstp
    expect stp/config.txHoldCount 0
    expect stp/config.disabledVlan[10] true)");
}

}  // namespace
