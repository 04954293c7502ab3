/*
 * Checks how entities notify their watchers when watchers, notifiers or state machines come, go or
 * throw in the middle of a notification. Watcher appends each call to a shared list of events and
 * then runs a one-time action, which is where a test makes its disturbance. The fixture registers
 * three watchers on one VlanConfig, triggers changes and compares the list, so both who is called
 * and in which order are tested. Further tests cover parent links, notifiees of a base class and a
 * StateMachine released by its own handler.
 */
#include <gmock/gmock.h>

#include "platform/bridging/Config.h"
#include "platform/interface/IntfStatus.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/StateMachine.h"

namespace {

using Bridging::VlanConfig;
using Bridging::VlanId;
using Quarn::IntfId;
using testing::ElementsAre;
using testing::IsEmpty;
using Events = std::vector<std::string>;

// Notes what it is told under its name, and runs `action` on the next change.
struct Watcher : VlanConfig::Notifiee {
  Watcher(std::string name, Events& events) : name(std::move(name)), events(events) {}

  void onPrimaryVlan() override { act(""); }
  void onIntf(IntfId intf) override { act(Kel::concat(' ', intf)); }
  void onIntfkelImmediate() override { act(" immediate"); }
  void onIntf() override { act(" all"); }
  void onAttribute(Kel::AttributeId id) override {
    act(Kel::concat(' ', notifier()->attributeString(id)));
  }
  // Goes through act as well, so an action can also throw while the watcher is being told of an
  // exception.
  void onNotificationException(Kel::AttributeId id, std::exception const& exception) override {
    act(Kel::concat(" is told ", notifier()->attributeString(id), ": ", exception.what()));
  }

  void act(std::string const& what) {
    events.push_back(name + what);
    // The action is moved out before it runs, so it runs once even if it causes nested calls to
    // this watcher. It may also set a new action or release the watcher without destroying the
    // function that is executing.
    if (action) std::exchange(action, nullptr)();
    ++actions;  // Touches the watcher after the action, for the sanitizer.
  }

  std::string name;
  Events& events;
  std::function<void()> action;
  int actions = 0;
};

// Members are initialized top down, so the watchers register in the order a, b, c, in which the
// tests expect their calls. events comes first and is destroyed last, because the sink and the
// watchers write to it by reference.
struct NotificationTest : testing::Test {
  Kel::Ptr<Watcher> watch(std::string name) {
    auto watcher = Kel::make<Watcher>(std::move(name), events);
    watcher->notifierIs(vlan);
    return watcher;
  }

  Events take() { return std::exchange(events, {}); }

  // Through a raw pointer, so that the call itself does not keep the notifier alive.
  Events change() {
    // Adding one makes each call a real change; setting the same value again would notify nobody.
    vlan.get()->primaryVlanIs(VlanId(vlan->primaryVlan().value() + 1));
    return take();
  }

  Events events;
  // Takes exceptions that reach no notifiee. They go into the same list as the calls, so their
  // place among them is tested too.
  Kel::ExceptionSink const sink{[this](std::exception const& exception) {
    events.push_back(Kel::concat("reported ", exception.what()));
  }};
  Kel::Ptr<VlanConfig> vlan = Kel::make<VlanConfig>(VlanId(10));
  Kel::Ptr<Watcher> a = watch("a");
  Kel::Ptr<Watcher> b = watch("b");
  Kel::Ptr<Watcher> c = watch("c");
  IntfId const eth1{"eth1"};
  IntfId const eth2{"eth2"};
};

TEST_F(NotificationTest, OnlyChangesNotify) {
  b = c = nullptr;
  // Neither call changes anything: the state is active from the start, and eth1 is not in the
  // collection.
  vlan->adminStateIs(Bridging::VlanAdminState::active);
  vlan->intfDel(eth1);
  EXPECT_THAT(events, IsEmpty());

  vlan->adminStateIs(Bridging::VlanAdminState::suspended);
  // The first false adds the entry, the second changes nothing and true alters the value, which
  // makes two notifications.
  for (bool const value : {false, false, true}) vlan->intfIs(eth1, value);
  EXPECT_THAT(take(), ElementsAre("a adminState", "a eth1", "a eth1"));

  vlan->intfIs(eth2, true);
  take();
  vlan->intfDelAll();
  // One notification comes for each deleted entry, in no promised order.
  EXPECT_THAT(events, testing::UnorderedElementsAre("a eth1", "a eth2"));
}

TEST_F(NotificationTest, AWholeCollectionIsAnnouncedToAllBeforeItIsHandled) {
  c = nullptr;
  vlan->intfNotify();
  EXPECT_THAT(events, ElementsAre("a immediate", "b immediate", "a all", "b all"));
}

TEST_F(NotificationTest, ANotifieeThatRegistersDuringANotificationWaitsForTheNext) {
  Kel::Ptr<Watcher> d;
  // d registers first, then b is switched off and on, which moves it to the end behind d. Both
  // miss the running notification and are called in that order in the next.
  a->action = [&] {
    d = watch("d");
    b->hasNotificationActiveIs(false);
    b->hasNotificationActiveIs(true);
  };
  EXPECT_THAT(change(), ElementsAre("a", "c"));
  EXPECT_THAT(change(), ElementsAre("a", "c", "d", "b"));
}

TEST_F(NotificationTest, ANotifieeMayDeleteItselfAndAnyOthers) {
  for (int actor = 0; actor < 3; ++actor) {
    // Each bit of victims stands for one watcher, so 1 to 7 are all the sets that are not empty.
    for (int victims = 1; victims < 8; ++victims) {
      SCOPED_TRACE(Kel::concat("watcher ", actor, " deletes the set ", victims));
      // Fresh watchers replace those of the previous pass. The braces are evaluated left to right,
      // so they register as a, b, c again.
      std::array const watchers{&(a = watch("a")), &(b = watch("b")), &(c = watch("c"))};
      Events called;
      Events left;
      for (int i = 0; i < 3; ++i) {
        bool const survives = (victims >> i & 1) == 0;
        // A victim up to the actor has had its call before it is deleted, a later one must not get
        // any. If b deletes a and c (victims 5), this change calls a and b, and the next one only
        // b.
        if (survives || i <= actor) called.push_back((*watchers[i])->name);
        if (survives) left.push_back((*watchers[i])->name);
      }
      (*watchers[actor])->action = [&] {
        for (int i = 0; i < 3; ++i) {
          if ((victims >> i & 1) != 0) *watchers[i] = nullptr;
        }
      };
      EXPECT_EQ(change(), called);
      EXPECT_EQ(change(), left);
    }
  }
}

TEST_F(NotificationTest, ANestedNotificationTellsTheOuterOneWhoHasLeft) {
  // The outer call has reached only a when the inner one runs through all three. c deletes b
  // during the inner one, so the outer must skip b and go on to c.
  a->action = [&] { vlan->intfIs(eth1, true); };
  c->action = [&] { b = nullptr; };
  EXPECT_THAT(change(), ElementsAre("a", "a eth1", "b eth1", "c eth1", "c"));
}

TEST_F(NotificationTest, ANotifieeMayReleaseTheNotifier) {
  std::pair<char const*, std::function<void(VlanConfig*)>> const changes[] = {
      {"a value", [](VlanConfig* vlan) { vlan->primaryVlanIs(VlanId(2)); }},
      {"an entry", [&](VlanConfig* vlan) { vlan->intfDel(eth1); }},
      {"all entries", [](VlanConfig* vlan) { vlan->intfDelAll(); }},
      {"the collection", [](VlanConfig* vlan) { vlan->intfNotify(); }},
  };
  for (auto const& [what, change] : changes) {
    vlan = Kel::make<VlanConfig>(VlanId(10));
    // The entries go in before the watchers register, so that only the change under test is noted.
    for (IntfId const& intf : {eth1, eth2}) vlan->intfIs(intf, true);
    a = watch("a");
    b = watch("b");
    // Only a raw pointer is passed to the change, and this drops the fixture's hold on the
    // notifier while its own method is still running.
    a->action = [&] {
      a->notifierIs(nullptr);
      b = nullptr;
      vlan = nullptr;
    };
    change(vlan.get());
    // Only the first call to a may happen: b is gone, and the second entry or the second stage of
    // a collection must not reach a either.
    EXPECT_EQ(take().size(), 1) << what;
  }
}

TEST_F(NotificationTest, AnExceptionGoesToItsNotifieeAndStopsNobody) {
  a->action = [] { VlanId(0).value(); };
  // An int is not a std::exception, so the notifiee is told a fixed text in place of a message.
  b->action = [] { throw 42; };
  EXPECT_THAT(change(),
              ElementsAre("a", "a is told primaryVlan: VlanId::value < 1 or > 4094 not allowed",
                          "b", "b is told primaryVlan: unknown exception", "c"));
}

TEST_F(NotificationTest, AnExceptionThatItsNotifieeCannotTakeIsReported) {
  // By the time this throws, a has left and is no longer there to be told, so the exception goes
  // to the sink.
  a->action = [&] {
    a->notifierIs(nullptr);
    a = nullptr;
    throw Kel::Exception("after leaving");
  };
  // b is told of the first exception, and being told runs the new action. That one throws again,
  // and this second exception goes to the sink rather than back to b.
  b->action = [&] {
    b->action = [] { throw Kel::Exception("again"); };
    throw Kel::Exception("first");
  };
  EXPECT_THAT(change(), ElementsAre("a", "reported after leaving", "b",
                                    "b is told primaryVlan: first", "reported again", "c"));
}

TEST_F(NotificationTest, TheSwitchAndTheDeletionMarkEachSilenceANotifiee) {
  for (auto const& watcher : {a, b}) {
    watcher->hasNotificationActiveIs(false);
    watcher->kelDoZombieReactors(true);
  }
  // Each watcher now has just one of its two silencers lifted, a the switch and b the mark, and
  // that is not enough.
  a->hasNotificationActiveIs(true);
  b->kelDoZombieReactors(false);
  EXPECT_THAT(change(), ElementsAre("c"));

  // Lifting the last silencer registers a watcher anew at the end, so a and then b follow c.
  a->kelDoZombieReactors(false);
  b->hasNotificationActiveIs(true);
  EXPECT_THAT(change(), ElementsAre("c", "a", "b"));
}

TEST_F(NotificationTest, ANotifieeOfABaseClassHearsOnlyOfTheBasesAttributes) {
  struct BaseWatcher : Interface::EthIntfStatus::NotifieeConst {
    void onAttribute(Kel::AttributeId id) override { ids.push_back(id); }

    std::vector<Kel::AttributeId> ids;
  };
  auto const status = Kel::make<Interface::EthLagIntfStatus>(eth1);
  // Declared after status, so it is destroyed before the notifier.
  BaseWatcher watcher;
  watcher.notifierIs(status);
  status->speedIs(1000);
  status->portIdIs(1);
  EXPECT_THAT(watcher.ids, ElementsAre(Interface::EthIntfStatus::kelId_portId));
}

TEST_F(NotificationTest, AnEntityKnowsTheParentThatHoldsIt) {
  auto from = Kel::make<Bridging::Config>("from");
  auto to = Kel::make<Bridging::Config>("to");
  auto const replaced = to->vlanConfigIs(VlanId(10));
  EXPECT_EQ(to, replaced->parent());

  // The VlanConfig has id 10 too, so it pushes out the one created above, which must then forget
  // its parent.
  to->vlanConfigPut(vlan);
  EXPECT_EQ(replaced->parent(), nullptr);
  EXPECT_EQ(to, vlan->parent());

  from->vlanConfigPut(to->vlanConfigDel(VlanId(10)));
  // The entity has already moved on, so the end of its former parent must not clear the new link.
  to = nullptr;
  EXPECT_EQ(from, vlan->parent());
  from = nullptr;
  EXPECT_EQ(vlan->parent(), nullptr);
}

// Runs `action` from an input, from a mirror's reactor, and from a timer inside that.
class Machine : public Kel::StateMachine {
 public:
  KEL_TYPE(Machine, Kel::StateMachine);

  void act() {
    action();
    action = nullptr;  // Touches the machine after the action, for the sanitizer.
  }

  // Hears only of the primary VLAN and KelEntry only of the other two, so each change in the test
  // below takes exactly one path to act.
  struct KelInput : Kel::Reactor<Machine, VlanConfig const> {
    void onPrimaryVlan() override { owner().act(); }
  };

  struct KelEntry : Kel::Reactor<Machine, VlanConfig const> {
    KEL_OWNS_PARTS

    void handleTimer() { owner().act(); }
    void onAdminState() override { owner().act(); }
    // Due at once but not run here: the handler is called when the activity manager next runs.
    void onIntf(IntfId) override { timer.timeMinIs(Kel::now()); }

    Kel::Input<Kel::Timer<&KelEntry::handleTimer>> timer{this, Kel::activityManager()->clock()};
  };

  KEL_INPUT(KelInput, input);
  KEL_MIRROR(VlanId, KelEntry, entry);

  std::function<void()> action;
};

Kel::KelType const& Machine::kelType() { return StateMachine::kelType(); }

TEST_F(NotificationTest, AMachineThatIsReleasedInItsOwnHandlerLivesToFinishIt) {
  // In the first lambda change is the fixture's method; the loop variable of that name below hides
  // it only inside the loop.
  std::function<void()> const changes[] = {
      [&] { change(); },
      [&] { vlan->adminStateIs(Bridging::VlanAdminState::suspended); },
      [&] { vlan->intfIs(eth1, true); },
  };
  // With the watchers gone, the machine is the only notifiee left, so hasNotifiees tells whether
  // it has let go completely.
  a = b = c = nullptr;
  for (auto const& change : changes) {
    auto machine = Kel::make<Machine>();
    machine->inputIs(vlan);
    machine->entryIs(vlan);
    machine->action = [&] { machine = nullptr; };
    change();
    // Only the third change needs this, because its action waits for the timer. The empty pointer
    // afterwards proves that the action did run.
    Kel::activityManager()->runFor(0);
    EXPECT_FALSE(machine);
    EXPECT_FALSE(vlan->hasNotifiees());
  }
}

}  // namespace
