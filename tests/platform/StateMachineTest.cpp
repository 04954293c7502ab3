#include "platform/kel/StateMachine.h"

#include <gmock/gmock.h>

#include "platform/bridging/Config.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Introspection.h"

namespace StateMachineTest {

using Bridging::VlanId;
using testing::ElementsAre;
using testing::IsEmpty;

class Parent;

class Leaf : public Kel::StateMachine {
 public:
  KEL_TYPE(Leaf, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, vlanConfig);

  Leaf(Kel::Activity activity, Kel::Ptr<Bridging::VlanConfig const> const& vlanConfig,
       Parent* parent)
      : StateMachine(std::move(activity)), vlanConfig_(this, vlanConfig), parent_(parent) {}

  void handleAdminState();

  struct KelVlanConfig : Kel::Reactor<Leaf, Bridging::VlanConfig const> {
    void onAdminState() override { owner().handleAdminState(); }
  };

  KEL_INPUT(KelVlanConfig, vlanConfig);
  KEL_READONLY(Parent*, parent);
};

class Parent : public Kel::StateMachine {
 public:
  KEL_TYPE(Parent, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, config);

  Parent(Kel::Activity activity, Kel::Ptr<Bridging::Config const> const& config)
      : StateMachine(std::move(activity)), config_(this, config) {}

  void note(Kel::String8 const& event) { events.push_back(Kel::concat(event)); }
  std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

  struct KelConfig : Kel::Reactor<Parent, Bridging::Config const> {
    void onVlanConfig(VlanId vid) override { owner().note(Kel::concat("vlan ", vid)); }
    void onVlanConfig() override { owner().note("all vlans"); }
    void onSwitchIntfConfig(Quarn::IntfId intf) override {
      owner().portIs(intf, notifier()->switchIntfConfig(intf));
    }
    void onRebound() override { onVlanConfig(); }
  };

  struct KelPort : Kel::Reactor<Parent, Bridging::SwitchIntfConfig const> {
    KEL_OWNS_PARTS

    void handleTimer() { owner().note("settled"); }
    void onSwitchportModeAndNativeVlan() override { timer.timeMinIs(Kel::now() + 1); }
    void onFirstBound() override { owner().note("bound"); }
    void onRebound() override { owner().note("rebound"); }
    void onDropped() override { owner().note("dropped"); }

    Kel::Input<Kel::Timer<&KelPort::handleTimer>> timer{this, Kel::activityManager()->clock()};
  };

  KEL_INPUT(KelConfig, config);
  KEL_MIRROR(Quarn::IntfId, KelPort, port);
  KEL_CHILDREN(VlanId, Leaf, leaf);

  std::vector<std::string> events;
};

// Has its parent delete it, and goes on using itself.
void Leaf::handleAdminState() {
  parent()->leafDel(vlanConfig()->vlanId());
  parent()->note("leaf done");
}

KEL_DEFINE_TYPE(Leaf);
KEL_DEFINE_TYPE(Parent, KEL_OPERATION(note, Kel::String8));

struct StateMachineTest : testing::Test {
  Kel::Ptr<Bridging::Config> config = Kel::make<Bridging::Config>("config");
  Kel::Ptr<Parent> machine = Parent::ParentIs(Kel::noActivity, config);
  Quarn::IntfId eth1{"eth1"};
};

TEST_F(StateMachineTest, RepointingAnInputCatchesUpAndLeavesTheOldObject) {
  auto const other = Kel::make<Bridging::Config>("other");
  machine->configIs(config);
  machine->configIs(other);
  config->vlanConfigIs(VlanId(1));
  other->vlanConfigIs(VlanId(2));
  EXPECT_EQ(machine->configDel(), other);
  other->vlanConfigIs(VlanId(3));
  EXPECT_THAT(machine->events, ElementsAre("all vlans", "vlan 2"));
}

TEST_F(StateMachineTest, AMirrorFollowsItsEntriesAndTheirTimersFollowTheSwitch) {
  config->switchIntfConfigIs(eth1);
  config->switchIntfConfigPut(Kel::make<Bridging::SwitchIntfConfig>(eth1));
  config->switchIntfConfig(eth1)->switchportModeAndNativeVlanIs({Bridging::SwitchportMode::trunk});
  machine->hasNotificationActiveIs(false);
  Kel::activityManager()->runFor(2);
  EXPECT_THAT(machine->takeEvents(), ElementsAre("bound", "rebound"));

  machine->hasNotificationActiveIs(true);
  Kel::activityManager()->runFor(0);
  config->switchIntfConfig(eth1)->switchportModeAndNativeVlanIs({});
  config->switchIntfConfigDel(eth1);
  Kel::activityManager()->runFor(2);
  EXPECT_THAT(machine->events, ElementsAre("settled", "dropped"));
}

TEST_F(StateMachineTest, AChildIsKeptForTheSameValuesAndRefusedForOthers) {
  auto const vlan = config->vlanConfigIs(VlanId(7));
  auto const leaf = machine->leafIs(Kel::noActivity, vlan);
  EXPECT_EQ(machine->leafIs(Kel::noActivity, vlan), leaf);
  EXPECT_THAT([&] { machine->leafIs(Kel::noActivity, Kel::make<Bridging::VlanConfig>(VlanId(7))); },
              testing::ThrowsMessage<Kel::NameInUseException>(testing::MatchesRegex(
                  "Reinstantiating the pointer interface where constructor parameter attribute "
                  "_vlanConfig has a different value of .* than the current value of .* not "
                  "allowed")));
  EXPECT_EQ(machine->leaf(VlanId(7)), leaf);
}

TEST_F(StateMachineTest, AChildThatIsDeletedInItsOwnHandlerLivesToFinishIt) {
  auto const vlan = config->vlanConfigIs(VlanId(7));
  machine->leafIs(Kel::noActivity, vlan);
  vlan->adminStateIs(Bridging::VlanAdminState::suspended);
  EXPECT_THAT(machine->events, ElementsAre("vlan 7", "leaf done"));
  EXPECT_FALSE(vlan->hasNotifiees());
}

TEST_F(StateMachineTest, AnActivityQueuesNotificationsAndMergesTheirKeys) {
  machine->kelFwkActivityIs(Kel::make<Kel::ActivityConfig>());
  config->vlanConfigIs(VlanId(1));
  config->vlanConfigDel(VlanId(1));
  EXPECT_THAT(machine->events, IsEmpty());
  Kel::activityManager()->runFor(0);
  config->vlanConfigIs(VlanId(2));
  config->vlanConfigIs(VlanId(3));
  Kel::activityManager()->runFor(0);
  EXPECT_THAT(machine->events, ElementsAre("vlan 1", "all vlans"));

  config->vlanConfigIs(VlanId(4));
  machine = nullptr;
  Kel::activityManager()->runFor(0);
}

// Notes what its port reactors hear, as they hear it.
class Watcher : public Kel::StateMachine {
 public:
  KEL_TYPE(Watcher, Kel::StateMachine);
  explicit Watcher(Kel::Activity activity) : StateMachine(std::move(activity)) {}

  struct KelPort : Kel::Reactor<Watcher, Bridging::SwitchIntfConfig const> {
    void onSwitchportModeAndNativeVlan() override { owner().events.emplace_back("changed"); }
    void onFirstBound() override { owner().events.emplace_back("bound"); }
  };

  KEL_MIRROR(Quarn::IntfId, KelPort, port);
  std::vector<std::string> events;
};

KEL_DEFINE_TYPE(Watcher);

// A reactor that a mirror makes takes its machine's switch, mark and queueing, whichever of them
// the machine has when the reactor comes.
TEST_F(StateMachineTest, AReactorMadeLateTakesItsMachinesSwitchMarkAndQueueing) {
  struct Case {
    char const* name;
    void (*prepare)(Watcher&);
    std::vector<std::string> whenMade, whenChanged, afterTheLoop;
  };
  Case const cases[] = {
      {"as made", [](Watcher&) {}, {"bound"}, {"changed"}, {}},
      {"switched off", [](Watcher& w) { w.hasNotificationActiveIs(false); }, {"bound"}, {}, {}},
      {"marked", [](Watcher& w) { w.kelDoZombieReactors(true); }, {}, {}, {}},
      {"queued",
       [](Watcher& w) { w.kelFwkActivityIs(Kel::make<Kel::ActivityConfig>()); },
       {"bound"},
       {},
       {"changed"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    auto const watcher = Kel::make<Watcher>(Kel::noActivity);
    c.prepare(*watcher);
    auto const entry = Kel::make<Bridging::SwitchIntfConfig>(eth1);
    watcher->portIs(eth1, entry);
    EXPECT_EQ(std::exchange(watcher->events, {}), c.whenMade);
    entry->switchportModeAndNativeVlanIs({Bridging::SwitchportMode::trunk});
    EXPECT_EQ(std::exchange(watcher->events, {}), c.whenChanged);
    Kel::activityManager()->runFor(0);
    EXPECT_EQ(std::exchange(watcher->events, {}), c.afterTheLoop);
    watcher->kelDoZombieReactors(false);
    watcher->portDel(eth1);
  }
}

// The few machines with an activity keep it aside: it goes with the machine, or when taken away.
TEST_F(StateMachineTest, AnActivityGoesWithItsMachineOrWhenTakenAway) {
  struct NotedActivity : Kel::ActivityConfig {
    explicit NotedActivity(bool& gone) : gone(gone) {}
    ~NotedActivity() override { gone = true; }
    bool& gone;
  };
  bool gone = false;
  Kel::Activity activity = Kel::make<NotedActivity>(gone);
  auto const vlan = config->vlanConfigIs(VlanId(7));
  auto const leaf = machine->leafIs(activity, vlan);
  machine->kelFwkActivityIs(activity);
  EXPECT_EQ(leaf->kelFwkActivity(), activity);
  EXPECT_EQ(machine->leafIs(Kel::noActivity, vlan), leaf);
  EXPECT_EQ(leaf->kelFwkActivity(), nullptr);
  EXPECT_EQ(machine->kelFwkActivity(), activity);

  machine->takeEvents();
  machine->kelFwkActivityIs(Kel::noActivity);
  config->vlanConfigIs(VlanId(8));
  EXPECT_THAT(machine->takeEvents(), ElementsAre("vlan 8"));

  machine->leafIs(activity, config->vlanConfigIs(VlanId(9)));
  machine->leafDel(VlanId(9));
  activity = nullptr;
  EXPECT_TRUE(gone);
}

// One word links an owner to its first part and a part to the next: a part may own no parts.
// An owner keeps the link to its first part and a part the link to the next: what keeps neither
// link can be neither, and a part may own parts of its own, which then follow it.
TEST(ComponentDeathTest, OnlyWhatKeepsTheLinksOwnsOrIsAPart) {
  struct Owner : Kel::Component {
    KEL_OWNS_PARTS
  };
  struct Part : Kel::Component {
    KEL_PART_LINK
    void attach(Component& owner) { attachTo(&owner); }
  };
  struct OwningPart : Kel::Component {
    KEL_OWNS_PARTS
    KEL_PART_LINK
    void attach(Component& owner) { attachTo(&owner); }
  };
  struct Neither : Kel::Component {
    void attach(Component& owner) { attachTo(&owner); }
  };
  Owner owner;
  OwningPart middle;
  Part first, inner;
  first.attach(owner);
  middle.attach(owner);
  inner.attach(middle);
  owner.hasNotificationActiveIs(false);
  EXPECT_FALSE(first.hasNotificationActive());
  EXPECT_FALSE(inner.hasNotificationActive());

  Neither loose;
  Part stray;
  EXPECT_DEATH(loose.attach(owner), "assertion failed");
  EXPECT_DEATH(stray.attach(first), "assertion failed");
}

TEST_F(StateMachineTest, IsReachableByName) {
  Kel::GenericIf const generic(
      Kel::KelType::find("StateMachineTest::Parent")->newInstance({{"config", config}}));
  generic.create("leaf", "5", {{"vlanConfig", config->vlanConfigIs(VlanId(5))}});
  EXPECT_THAT(generic.keys("leaf"), ElementsAre("5"));
  EXPECT_EQ(generic.get("config")->text, "config");
  EXPECT_THROW(generic.set("config", {}, config), Kel::UnsupportedException);

  Kel::GenericIf(machine).invoke("note", {"called"});
  EXPECT_EQ(machine->events.back(), "called");
}

}  // namespace StateMachineTest
