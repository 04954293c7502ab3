/*
 * Checks the map of port modes that a running agent merges from the PortModeConfig objects in
 * stp/portMode. The last write to an interface decides its mode, and a mode of 0 leaves no entry
 * in the map. When an input goes, the modes that the remaining inputs give take the place of its
 * own. Some tests also count the changes of the merged map, to show that a mode that stays is not
 * removed and written again on the way.
 */
#include <map>

#include "input-merge/StpPortModeConfigDirReactor.h"
#include "port-state/StpStatusSm.h"
#include "tests/support/SwitchTest.h"
#include "topology-status/BrTopologyStatusConfigSm.h"
#include "topology-status/BrTopologyStatusSm.h"

namespace {

using Stp::PortModeConfig;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

class PortModeTest : public SwitchTest {
 protected:
  using Modes = std::map<std::string, PortModeConfig::PortMode>;

  // Enters an input that already has its modes, in place of any other of the name.
  Kel::Ptr<PortModeConfig> putInput(char const* name, Modes const& modes) {
    auto input = Kel::make<PortModeConfig>(name);
    // The modes are set before the object is entered, so a running agent meets them together with
    // the input and not as later changes.
    for (auto const& [intf, mode] : modes) input->portModeIs(intf, mode);
    entity<Kel::Dir>("stp/portMode")->entityPtrPut(input);
    return input;
  }

  Kel::Ptr<PortModeConfig> merged() const {
    return creator().stpPortModeConfigDirReactor()->mergedPortMode();
  }

  Modes mergedModes() const {
    Modes modes;
    for (auto const& [intf, mode] : merged()->portMode()) modes.emplace(intf.view(), mode);
    return modes;
  }
};

TEST_F(PortModeTest, TheFirstInputCreatesTheMergedMapForAllThreeMachines) {
  play(R"(
    add stp/portMode/other type=Kel::Dir
    start)");
  // The directory is of another type and does not count as an input, so there is no merged map
  // yet.
  EXPECT_FALSE(merged());

  putInput("a", {{"eth1", 1}});
  EXPECT_EQ(mergedModes(), (Modes{{"eth1", 1}}));
  EXPECT_EQ(merged(), creator().stpStatusSm()->portModeConfig());
  EXPECT_EQ(merged(), creator().brTopoStatusSm()->portModeConfig());
  EXPECT_EQ(merged(), creator().brTopoStatusConfigSm()->portModeConfig());
}

TEST_F(PortModeTest, InputsAreMergedAtTheStartAndFollowedUntilTheyGo) {
  auto const a = putInput("a", {{"eth1", 1}, {"eth2", 0}});
  auto const b = putInput("b", {{"eth3", 2}, {"eth4", 1}});
  play("start");
  // eth2 is missing because its mode is 0.
  EXPECT_EQ(mergedModes(), (Modes{{"eth1", 1}, {"eth3", 2}, {"eth4", 1}}));

  a->portModeIs("eth1", 0);
  a->portModeIs("eth2", 7);
  b->portModeDel("eth3");
  play("del stp/portMode/b");
  EXPECT_EQ(mergedModes(), (Modes{{"eth2", 7}}));
  // b is out of the directory by now, so a write to the object that the test still holds must not
  // arrive.
  b->portModeIs("eth5", 1);
  EXPECT_EQ(mergedModes(), (Modes{{"eth2", 7}}));
}

// An input that goes, or whose name is given to an object of another type, leaves the modes that
// the remaining inputs give.
TEST_F(PortModeTest, AnInputThatGoesTakesBackTheModesThatOnlyItGives) {
  auto const dir = entity<Kel::Dir>("stp/portMode");
  for (bool const isReplaced : {false, true}) {
    SCOPED_TRACE(isReplaced ? "replaced by a directory" : "removed");
    play("start");
    // The order of these writes matters: a comes second and turns shared from 2 to 1, then the
    // later write to b turns taken from 1 to 2.
    auto const b = putInput("b", {{"shared", 2}, {"twice", 1}});
    auto const a = putInput("a", {{"own", 1}, {"shared", 1}, {"twice", 1}, {"taken", 1}});
    b->portModeIs("taken", 2);
    EXPECT_EQ(mergedModes(), (Modes{{"own", 1}, {"shared", 1}, {"twice", 1}, {"taken", 2}}));

    U32 const changes = merged()->changeCount();
    if (isReplaced) {
      dir->entityPtrPut(Kel::make<Kel::Dir>("a"));
    } else {
      play("del stp/portMode/a");
    }
    EXPECT_EQ(mergedModes(), (Modes{{"shared", 2}, {"twice", 1}, {"taken", 2}}));
    // The two changes are own, which disappears, and shared, which returns from 1 to 2. The other
    // two keep their values.
    EXPECT_EQ(merged()->changeCount() - changes, 2) << "A mode that stays must not flap";
    a->portModeIs("late", 1);
    EXPECT_EQ(merged()->portMode("late"), 0);

    // Takes the inputs away again, so the second pass starts from an empty directory.
    play("stop");
    dir->entityPtrDel("a");
    dir->entityPtrDel("b");
  }
}

TEST_F(PortModeTest, TheLastWriteWins) {
  auto const a = putInput("a", {{"eth1", 1}});
  play("start");
  traceLevelsIs({2});
  auto const b = putInput("b", {{"eth1", 2}});
  EXPECT_EQ(mergedModes(), (Modes{{"eth1", 2}}));
  EXPECT_THAT(takeTraces(), Contains("Port mode 2 of eth1 from b replaces mode 1"));

  a->portModeIs("eth1", 3);
  EXPECT_EQ(mergedModes(), (Modes{{"eth1", 3}}));
  b->portModeIs("eth1", 3);
  Lines const traces = takeTraces();
  EXPECT_THAT(traces, Contains("Port mode 3 of eth1 from a replaces mode 2"));
  EXPECT_THAT(traces, Not(Contains(HasSubstr("from b replaces mode 3"))))
      << "A mode that replaces itself is no news";
  // A deletion counts as a last write too: the map becomes empty although a still holds mode 3 for
  // eth1.
  b->portModeDel("eth1");
  EXPECT_EQ(mergedModes(), Modes());
}

TEST_F(PortModeTest, AnInputThatIsCreatedAgainOrReplacedTakesOverFromTheOldObject) {
  auto const dir = entity<Kel::Dir>("stp/portMode");
  for (bool const isRemovedFirst : {true, false}) {
    SCOPED_TRACE(isRemovedFirst ? "created again" : "replaced");
    play("start");
    // a is entered after b, so earlier starts with the 1 from a and has to fall back to 2 once a
    // no longer gives it.
    putInput("b", {{"same", 1}, {"earlier", 2}});
    auto const old =
        putInput("a", {{"kept", 1}, {"changed", 1}, {"gone", 1}, {"same", 1}, {"earlier", 1}});
    if (isRemovedFirst) play("del stp/portMode/a");

    U32 const changes = merged()->changeCount();
    auto const next = putInput("a", {{"kept", 1}, {"changed", 2}});
    if (!isRemovedFirst) {
      // The three changes are changed going to 2, gone disappearing and earlier returning to 2.
      // They are not counted in the other pass, where the modes of a were removed before the count
      // begins.
      EXPECT_EQ(merged()->changeCount() - changes, 3) << "A mode that stays must not flap";
    }
    next->portModeIs("new", 1);
    // The old object has lost its name to the new one, so this write must not arrive.
    old->portModeIs("late", 1);
    EXPECT_EQ(mergedModes(),
              (Modes{{"kept", 1}, {"changed", 2}, {"same", 1}, {"earlier", 2}, {"new", 1}}));

    play("stop");
    dir->entityPtrDel("a");
    dir->entityPtrDel("b");
  }
}

}  // namespace
