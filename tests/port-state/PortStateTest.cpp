#include "tests/port-state/PortStateTest.h"

#include <optional>

#include "platform/kel/Trace.h"

namespace Stp::VellocAgent {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(PortStateTest, TheFirstRuleThatAppliesDecidesAPortsState) {
  struct Case {
    char const* topology;
    EntryState defaultState;
    char const* intf;
    PortModeConfig::PortMode mode;
    std::optional<PortState> reported;
    EntryState expected;  // An entry that is left alone stays learning.
  };
  constexpr auto unreported = std::nullopt;
  std::vector<Case> const cases = {
      {"Vl1", forwarding, "eth1", 0, PortState::discarding, blocking},
      {"Vl2", blocking, "eth1", 0, PortState::learning, learning},
      {"Vl3", blocking, "eth1", 0, PortState::forwarding, forwarding},
      {"Vl4", blocking, "eth1", 0, PortState{3}, learning},
      {"Vl5", blocking, "eth1", 0, unreported, blocking},
      {"NoStp", forwarding, "eth1", 0, unreported, forwarding},
      {"Bkup1", forwarding, "eth1", 0, unreported, learning},
      {"Bkup2", forwarding, "eth1", 0, PortState::discarding, blocking},
      {"Vl6", blocking, "Cpu", 0, PortState::discarding, forwarding},
      {"Bkup3", blocking, "PeerCpu", 0, unreported, forwarding},
      {"Vl7", blocking, "eth2", 1, PortState::discarding, forwarding},
      {"Bkup4", blocking, "eth2", 1, unreported, forwarding},
      {"Vl8", blocking, "eth3", 2, PortState::discarding, blocking},
  };
  for (Case const& c : cases) {
    config->topoConfigIs(c.topology, 1, c.defaultState);
    entry(c.topology, c.intf)->stateIs(learning);
    if (c.mode != 0) modes->portModeIs(c.intf, c.mode);
    if (c.reported) report(c.topology, c.intf, *c.reported);
  }
  machine->portModeConfigIs(modes);
  for (Case const& c : cases) EXPECT_EQ(state(c.topology, c.intf), learning) << c.topology;
  start();
  for (Case const& c : cases) EXPECT_EQ(state(c.topology, c.intf), c.expected) << c.topology;
}

TEST_F(PortStateTest, AnUnknownStateIsTracedAndLeavesTheEntryAlone) {
  start();
  report("Cist", "eth1", PortState::forwarding);
  StateHistory history(entry("Cist", "eth1"));
  std::vector<std::string> traces;
  Kel::TraceSink const sink(
      [&](Kel::TraceRecord const& trace) { traces.emplace_back(trace.text); });

  Kel::TraceFacility::named("Velloc").levelEnabledIs(2, true);
  report("Cist", "eth1", PortState{77});
  Kel::TraceFacility::named("Velloc").levelEnabledIs(2, false);
  EXPECT_THAT(traces, Contains("doSyncPortState: port eth1 has the unknown state 77"));

  report("Cist", "eth1", PortState::learning);
  EXPECT_THAT(history.take(), ElementsAre(learning));
}

TEST_F(PortStateTest, TheFlushCounterIsCopiedEvenWhenLowerAndOutlastsThePortsStatus) {
  entry("Cist", "eth1")->fdbFlushIs(9);
  auto const port = report("Cist", "eth1", PortState::forwarding);
  port->fdbFlushIs(4);
  start();
  EXPECT_EQ(entry("Cist", "eth1")->fdbFlush(), 4);
  port->fdbFlushIs(5);
  status("Cist")->mstiPortStatusDel("eth1");
  port->fdbFlushIs(6);
  EXPECT_EQ(entry("Cist", "eth1")->fdbFlush(), 5);
}

TEST_F(PortStateTest, APortIsFollowedWhicheverSideHasItFirst) {
  start();
  report("Vl1", "eth1", PortState::forwarding);
  EXPECT_THAT(config->topoConfig(), IsEmpty());
  EXPECT_EQ(state("Vl1", "eth1"), forwarding);

  EXPECT_EQ(state("Vl2", "eth1"), blocking);
  engine->stpiStatusIs("Vl2")->mstiStatusPut(newStatus("Vl2", "eth1", PortState::learning));
  EXPECT_EQ(state("Vl2", "eth1"), learning);

  auto const instance = Kel::make<StpiStatus>("Common");
  for (Kel::Name const topology : {"Cist", "Msti1"}) {
    entry(topology, "eth1");
    instance->mstiStatusPut(newStatus(topology, "eth1", PortState::forwarding));
  }
  engine->stpiStatusPut(instance);
  EXPECT_EQ(state("Cist", "eth1"), forwarding);
  EXPECT_EQ(state("Msti1", "eth1"), forwarding);
}

TEST_F(PortStateTest, APortThatTheEngineLetsGoIsHandedBack) {
  std::vector<std::function<void()>> const withdrawals = {
      [&] { status("Vl1")->mstiPortStatusDelAll(); },
      [&] { engine->stpiStatus("Vl1")->mstiStatusDel("Vl1"); },
      [&] { engine->stpiStatusDel("Vl1"); },
  };
  modes->portModeIs("eth2", PortModeConfig::alwaysForwarding);
  machine->portModeConfigIs(modes);
  start();
  for (auto const& withdraw : withdrawals) {
    auto const port = report("Vl1", "eth1", PortState::forwarding);
    report("Vl1", "eth2", PortState::discarding);
    StateHistory plain(entry("Vl1", "eth1"));
    StateHistory held(entry("Vl1", "eth2"));
    withdraw();
    port->stateIs(PortState::learning);
    EXPECT_THAT(plain.take(), ElementsAre(blocking));
    EXPECT_THAT(held.take(), IsEmpty());
  }
}

TEST_F(PortStateTest, NothingIsLeftOnAnEntryOrATopologyThatHasGone) {
  start();
  auto const port = report("Vl1", "eth1", PortState::forwarding);
  auto const gone = entry("Vl1", "eth1");
  config->topoConfig("Vl1")->topoPortConfigDel(gone->intfId());
  EXPECT_EQ(gone->state(), forwarding);
  EXPECT_FALSE(port->hasNotifiees());

  EXPECT_EQ(state("Vl1", "eth1"), forwarding);
  config->topoConfigDel("Vl1");
  EXPECT_FALSE(port->hasNotifiees());
  EXPECT_FALSE(status("Vl1")->hasNotifiees());
}

TEST_F(PortStateTest, APortStatusOrEntryThatIsReplacedInPlaceIsFollowed) {
  start();
  auto const old = report("Vl1", "eth1", PortState::forwarding);
  StateHistory history(entry("Vl1", "eth1"));
  auto const fresh = Kel::make<MstiPortStatus>("eth1");
  fresh->stateIs(PortState::learning);
  status("Vl1")->mstiPortStatusPut(fresh);
  old->stateIs(PortState::discarding);
  EXPECT_THAT(history.take(), ElementsAre(learning));

  config->topoConfig("Vl1")->topoPortConfigPut(
      Kel::make<Bridging::Topology::TopoPortConfig>(Quarn::IntfId("eth1"), 2, blocking));
  EXPECT_EQ(state("Vl1", "eth1"), learning);
}

TEST_F(PortStateTest, AResyncWritesThePortsAgainWithoutHandingThemBack) {
  start();
  report("Vl1", "eth1", PortState::forwarding);
  StateHistory history(entry("Vl1", "eth1"));
  engine->stpiStatusNotify();
  engine->stpiStatus("Vl1")->mstiStatusNotify();
  status("Vl1")->mstiPortStatusNotify();
  config->topoConfig("Vl1")->topoPortConfigNotify();
  config->topoConfigNotify();
  EXPECT_THAT(history.take(), IsEmpty());

  auto const instance = Kel::make<StpiStatus>("Vl1");
  instance->mstiStatusPut(newStatus("Vl1", "eth1", PortState::learning));
  engine->stpiStatusPut(instance);
  EXPECT_THAT(history.take(), ElementsAre(learning));
}

// Nothing that re-syncs the topology, nor a new status that says the same, makes up a state. Vl2 is
// a secondary of Vl1, and its access port eth2 follows Vl1.
TEST_F(PortStateTest, AnUnknownStateLeavesTheEntryAloneAcrossResyncs) {
  bridging->switchIntfConfigIs(Quarn::IntfId("eth2"))
      ->switchportModeAndNativeVlanIs({Bridging::SwitchportMode::access, Bridging::VlanId(2)});
  for (Kel::Name const intf : {"eth1", "eth2"}) entry("Vl1", intf);
  entry("Vl2", "eth2");
  start();
  report("Vl1", "eth1", PortState::forwarding);
  report("Vl1", "eth2", PortState::learning);
  privateVlans->link("Vl2", "Vl1");
  EXPECT_EQ(state("Vl2", "eth2"), learning);
  report("Vl1", "eth1", PortState{7});
  report("Vl1", "eth2", PortState{7});
  StateHistory own(entry("Vl1", "eth1"));
  StateHistory secondary(entry("Vl2", "eth2"));

  config->topoConfigNotify();
  config->topoConfigIs("Vl3", 1, blocking);
  privateVlans->link("Vl3", "Vl1");
  privateVlans->unlink("Vl3");
  auto const instance = Kel::make<StpiStatus>("Vl1");
  auto const replacement = newStatus("Vl1", "eth1", PortState{7});
  replacement->mstiPortStatusIs("eth2")->stateIs(PortState{7});
  instance->mstiStatusPut(replacement);
  engine->stpiStatusPut(instance);
  EXPECT_THAT(own.take(), IsEmpty());
  EXPECT_THAT(secondary.take(), IsEmpty());

  replacement->mstiPortStatusDel("eth1");
  replacement->mstiPortStatusDel("eth2");
  EXPECT_THAT(own.take(), ElementsAre(blocking));
  EXPECT_THAT(secondary.take(), ElementsAre(blocking));
}

// The latest report that still stands holds.
TEST_F(PortStateTest, ATopologyStaysWhileAnyInstanceReportsIt) {
  start();
  report("Vl1", "eth1", PortState::forwarding);
  auto const other = engine->stpiStatusIs("Other");
  auto const otherStatus = newStatus("Vl1", "eth1", PortState::learning);
  other->mstiStatusPut(otherStatus);
  EXPECT_EQ(state("Vl1", "eth1"), learning);

  other->mstiStatusDel("Vl1");
  EXPECT_EQ(state("Vl1", "eth1"), forwarding);
  other->mstiStatusPut(otherStatus);
  engine->stpiStatusDel("Vl1");
  EXPECT_EQ(state("Vl1", "eth1"), learning);
  otherStatus->mstiPortStatus("eth1")->stateIs(PortState::discarding);
  EXPECT_EQ(state("Vl1", "eth1"), blocking);

  // An instance replaced in place by one that lacks the topology withdraws it.
  report("Vl1", "eth1", PortState::forwarding);
  other->mstiStatusPut(otherStatus);
  engine->stpiStatusPut(Kel::make<StpiStatus>("Other"));
  EXPECT_EQ(state("Vl1", "eth1"), forwarding);
  engine->stpiStatusPut(Kel::make<StpiStatus>("Vl1"));
  EXPECT_EQ(state("Vl1", "eth1"), blocking);
  otherStatus->mstiPortStatus("eth1")->stateIs(PortState::forwarding);
  EXPECT_EQ(state("Vl1", "eth1"), blocking);
  EXPECT_EQ(machine->mstiStatus("Vl1"), nullptr);
}

TEST_F(PortStateTest, APortModeHoldsAnInterfaceForwardingInEveryTopologyForAsLongAsItIsSet) {
  auto const states = [&] {
    return std::vector{state("Vl1", "eth1"), state("Vl2", "eth1"), state("Vl1", "eth2")};
  };
  start();
  report("Vl1", "eth1", PortState::discarding);
  EXPECT_THAT(states(), ElementsAre(blocking, blocking, blocking));

  modes->portModeIs("eth1", PortModeConfig::alwaysForwarding);
  machine->portModeConfigIs(modes);
  report("Vl1", "eth1", PortState::learning);
  EXPECT_THAT(states(), ElementsAre(forwarding, forwarding, blocking));

  modes->portModeDel("eth1");
  modes->portModeIs("eth2", PortModeConfig::alwaysForwarding);
  modes->portModeIs("eth9", PortModeConfig::alwaysForwarding);
  EXPECT_THAT(states(), ElementsAre(learning, blocking, forwarding));
}

TEST_F(PortStateTest, TheCounterIsAcknowledgedInTheAgentsOwnEntryOnly) {
  engine->stableCounterIs(1);
  auto const foreign = engine->stableCounterSyncerIs("Velloc");
  EXPECT_FALSE(engine->stableCounterSyncer("velloc"));

  auto const own = engine->stableCounterSyncerIs("velloc");
  EXPECT_EQ(own->stableCounterSynced(), 1);
  engine->stableCounterIs(2);
  EXPECT_EQ(own->stableCounterSynced(), 2);

  own->stableCounterSyncedIs(0);
  engine->stableCounterSyncerIs("other");
  EXPECT_EQ(own->stableCounterSynced(), 0);
  engine->stableCounterSyncerNotify();
  EXPECT_EQ(own->stableCounterSynced(), 2);

  engine->stableCounterSyncerDel("velloc");
  engine->stableCounterIs(3);
  EXPECT_EQ(own->stableCounterSynced(), 2);
  EXPECT_EQ(foreign->stableCounterSynced(), 0);
}

TEST_F(PortStateTest, TheStartAcknowledgesTheCounterAfterAllPortsAreWritten) {
  struct Engine : StableCounterSyncer::NotifieeConst {
    void onStableCounterSynced() override { onAcknowledged(); }
    std::function<void()> onAcknowledged;
  };
  machine = nullptr;
  report("Vl1", "eth1", PortState::learning);
  entry("Vl1", "eth1");
  entry("Vl2", "Cpu");
  engine->stableCounterIs(7);
  std::vector<EntryState> seen;
  Engine watcher;
  watcher.notifierIs(engine->stableCounterSyncerIs("velloc"));
  watcher.onAcknowledged = [&] { seen = {state("Vl1", "eth1"), state("Vl2", "Cpu")}; };

  machine = StpStatusSm::StpStatusSmIs(Kel::noActivity, engine, config, bridging, privateVlans);
  start();
  EXPECT_THAT(seen, ElementsAre(learning, forwarding));
}

TEST_F(PortStateTest, AMachineThatLacksAnInputStaysIdle) {
  machine = StpStatusSm::StpStatusSmIs(Kel::noActivity, engine, config, nullptr, privateVlans);
  start();
  machine->portModeConfigIs(modes);
  report("Vl1", "eth1", PortState::forwarding);
  EXPECT_EQ(state("Vl1", "eth1"), blocking);
}

}  // namespace
}  // namespace Stp::VellocAgent
