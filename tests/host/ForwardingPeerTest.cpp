#include <map>
#include <random>

#include "tests/support/SwitchTest.h"

namespace {

using namespace Bridging::Topology;
using Bridging::VlanId;

// Answers each new port of a topology inside the report's write, as the agent does, with an entry
// in another state than the topology's default one.
class Answerer : public Kel::Component {
  KEL_OWNS_PARTS

 public:
  Answerer(Kel::Ptr<TopoStatus const> status, Kel::Ptr<TopoConfig> config)
      : status_(this, std::move(status)), config_(std::move(config)) {}

 private:
  struct KelStatus : Kel::Reactor<Answerer, TopoStatus const> {
    void onTopoPortStatus(Quarn::IntfId intf) override { owner().answer(intf); }
  };

  void answer(Quarn::IntfId const& intf) {
    if (status_.notifier()->topoPortStatus(intf) && !config_->topoPortConfig(intf)) {
      config_->topoPortConfigIs(intf, 0, PortState::forwarding);
    }
  }

  Kel::Input<KelStatus> status_;
  Kel::Ptr<TopoConfig> config_;
};

// Does one thing to the topology's entries inside the write of each new port report, and only
// inside it.
class Meddler : public Kel::Component {
  KEL_OWNS_PARTS

 public:
  using Deed = void (*)(TopoConfig& config, Quarn::IntfId const& intf);

  Meddler(Kel::Ptr<TopoStatus const> status, Kel::Ptr<TopoConfig> config, Deed deed)
      : status_(this, std::move(status)), config_(std::move(config)), deed_(deed) {}

 private:
  struct KelStatus : Kel::Reactor<Meddler, TopoStatus const> {
    void onTopoPortStatus(Quarn::IntfId intf) override {
      if (notifier()->topoPortStatus(intf)) owner().deed_(*owner().config_, intf);
    }
  };

  Kel::Input<KelStatus> status_;
  Kel::Ptr<TopoConfig> config_;
  Deed deed_;
};

struct ForwardingPeerTest : SwitchTest {
  // Each topology's nonce and each port's state, by name.
  using Picture = std::map<std::string, U32>;

  ForwardingPeerTest() {
    play(R"(
      peer forwarding on
      add bridging/topology/config.topoConfig[A] nonce=7 defaultState=blocking
      for V in 1..2: add bridging/config.vlanConfig[$V]
      for V in 1..2: set bridging/config.vlanConfig[$V].intf[eth1] true
      for V in 1..2: set bridging/topology/config.vidToTopoMap[$V] bridging/topology/config.topoConfig[A])");
  }

  U32 portNonce() const {
    return status->topoStatus("A")->topoPortStatus(Quarn::IntfId("eth1"))->nonce();
  }

  Picture reported() const {
    Picture picture;
    for (auto const& [name, topology] : status->topoStatus()) {
      picture[Kel::concat(name)] = topology->nonce();
      for (auto const& [intf, port] : topology->topoPortStatus()) {
        picture[Kel::concat(name, ' ', intf)] = static_cast<U32>(port->state());
      }
    }
    return picture;
  }

  Picture configured() const {
    Picture picture;
    for (auto const& [name, topology] : config->topoConfig()) {
      picture[Kel::concat(name)] = topology->nonce();
    }
    for (auto const& [vid, vlan] : bridging->vlanConfig()) {
      auto const mapped = config->vidToTopoMap(vid);
      auto const topology = mapped ? config->topoConfig(mapped->name()) : nullptr;
      if (!topology) continue;
      for (auto const& [intf, flag] : vlan->intf()) {
        auto const entry = topology->topoPortConfig(intf);
        picture[Kel::concat(topology->name(), ' ', intf)] =
            static_cast<U32>(entry ? entry->state() : topology->defaultState());
      }
    }
    return picture;
  }

  void changeSomething() {
    Kel::Name const name = Kel::concat("T", pick(3));
    VlanId const vid(1 + pick(4));
    Quarn::IntfId const intf(Kel::concat("eth", pick(4)));
    auto const state = PortState(1 + pick(3));
    auto const topology = config->topoConfig(name);
    auto const vlan = bridging->vlanConfig(vid);
    auto const entry = topology ? topology->topoPortConfig(intf) : nullptr;
    U32 const what = pick(40);
    if (what == 0) config->topoConfigDel(name);
    if (what == 1) config->topoConfigPut(Kel::make<TopoConfig>(name, pick(2), state));
    if (what == 2) bridging->vlanConfigDel(vid);
    if (what == 3) bridging->vlanConfigPut(Kel::make<Bridging::VlanConfig>(vid));
    if (what == 4) config->vidToTopoMapDel(vid);
    if (what == 5) host.forwardingPeerIs(false);
    if (what == 6 && vlan) vlan->intfDel(intf);
    if (what == 7 && topology) topology->topoPortConfigDel(intf);
    if (what / 4 == 2) config->vidToTopoMapIs(vid, topology);
    if (what / 4 == 3 && topology) {
      topology->topoPortConfigPut(Kel::make<TopoPortConfig>(intf, 0, state));
    }
    if (what / 8 == 2 && vlan) vlan->intfIs(intf, pick(2) == 0);
    if (what >= 24 && entry) entry->stateIs(state);
  }

  U32 pick(U32 count) { return random() % count; }

  std::minstd_rand random;
  Kel::Ptr<Bridging::Config> bridging = entity<Bridging::Config>("bridging/config");
  Kel::Ptr<Config> config = entity<Config>("bridging/topology/config");
  Kel::Ptr<Status> status = entity<Status>("bridging/topology/status");
};

TEST_F(ForwardingPeerTest, ReportsOnALaterPassWhateverHasChanged) {
  for (int round = 0; round < 3000; ++round) {
    Picture const before = reported();
    for (U32 changes = 1 + pick(4); changes > 0; --changes) changeSomething();
    ASSERT_EQ(reported(), before) << "round " << round;
    host.forwardingPeerIs(true);
    host.advance(0);
    ASSERT_EQ(reported(), configured()) << "round " << round;
  }
}

// Ports are numbered from 0 as the peer first meets them: eth66 is 65, and eth129 is 128, the first
// of the third word. A VLAN replaced by one with fewer members starts again from none.
TEST_F(ForwardingPeerTest, FollowsTheMembersOfAVlanWithMorePortsThanAWordHolds) {
  play(R"(
    add bridging/topology/config.topoConfig[B] nonce=8 defaultState=blocking
    add bridging/config.vlanConfig[3]
    for P in 1..140: set bridging/config.vlanConfig[3].intf[eth$P] true
    set bridging/topology/config.vidToTopoMap[3] bridging/topology/config.topoConfig[B]
    advance 0
    del bridging/config.vlanConfig[3].intf[eth2]
    del bridging/config.vlanConfig[3].intf[eth66]
    del bridging/config.vlanConfig[3].intf[eth129]
    advance 0
    expect bridging/topology/status.topoStatus[B].topoPortStatus count 137
    expect bridging/topology/status.topoStatus[B].topoPortStatus[eth66] absent
    expect bridging/topology/status.topoStatus[B].topoPortStatus[eth129] absent
    expect bridging/topology/status.topoStatus[B].topoPortStatus[eth140].state blocking
    set bridging/topology/config.vidToTopoMap[3] bridging/topology/config.topoConfig[A]
    advance 0
    expect bridging/topology/status.topoStatus[B].topoPortStatus count 0
    expect bridging/topology/status.topoStatus[A].topoPortStatus count 137)");
  auto const fewer = Kel::make<Bridging::VlanConfig>(VlanId(3));
  fewer->intfIs(Quarn::IntfId("eth66"), true);
  fewer->intfIs(Quarn::IntfId("eth130"), true);
  bridging->vlanConfigPut(fewer);
  play(R"(
    advance 0
    expect bridging/topology/status.topoStatus[A].topoPortStatus count 3)");
  EXPECT_EQ(reported(), configured());
}

TEST_F(ForwardingPeerTest, APortKeepsItsNonceForAsLongAsItIsReported) {
  play("advance 0");
  U32 const first = portNonce();
  play(R"(
    del bridging/config.vlanConfig[1]
    advance 0
    peer forwarding off
    peer forwarding on
    advance 0)");
  EXPECT_EQ(portNonce(), first);

  play(R"(
    del bridging/config.vlanConfig[2].intf[eth1]
    advance 0
    peer forwarding off
    set bridging/config.vlanConfig[2].intf[eth1] true
    advance 1
    expect bridging/topology/status.topoStatus[A].topoPortStatus count 0
    peer forwarding on
    advance 0)");
  U32 const second = portNonce();
  EXPECT_NE(second, first);

  config->topoConfigPut(Kel::make<TopoConfig>("A", 8, PortState::blocking));
  play("advance 0");
  EXPECT_THAT(portNonce(), testing::Not(testing::AnyOf(first, second)));
}

// The entry is made inside the report's write, and then changed.
TEST_F(ForwardingPeerTest, ANewPortFollowsTheEntryThatAnswersItsReport) {
  play("advance 0");
  auto const answerer = Kel::make<Answerer>(status->topoStatus("A"), config->topoConfig("A"));
  play(R"(
    set bridging/config.vlanConfig[1].intf[eth2] true
    advance 0.1
    expect bridging/topology/status.topoStatus[A].topoPortStatus[eth2].state forwarding
    set bridging/topology/config.topoConfig[A].topoPortConfig[eth2].state learning
    advance 0.1
    expect bridging/topology/status.topoStatus[A].topoPortStatus[eth2].state learning)");
}

// The agent answers each new port report: a port reported twice would be new twice.
TEST_F(ForwardingPeerTest, ANewReportMakesEachPortOnceAndThenKeepsIt) {
  play("set bridging/config.vlanConfig[1].intf[eth2] true\nadvance 0");
  auto const report = status->topoStatus("A");
  EXPECT_EQ(report->topoPortStatus().size(), 2U);
  EXPECT_EQ(report->changeCount(), 2U);

  U32 const first = portNonce();
  config->topoConfig("A")->topoPortConfigIs(Quarn::IntfId("eth1"), 0, PortState::forwarding);
  play(R"(
    advance 0
    expect bridging/topology/status.topoStatus[A].topoPortStatus[eth1].state forwarding)");
  EXPECT_EQ(portNonce(), first);
  EXPECT_EQ(report->changeCount(), 2U);
}

TEST_F(ForwardingPeerTest, MovesToAStatusEntityThatWasReplaced) {
  play(R"(
    del bridging/topology/status
    advance 0
    add bridging/topology/status
    advance 0
    expect bridging/topology/status.topoStatus[A].topoPortStatus count 1)");
}

// A report that another takes away is made again, with its ports, at the next change.
TEST_F(ForwardingPeerTest, ReportsATopologyAgainWhoseReportWasTakenAway) {
  play(R"(
    advance 0
    del bridging/topology/status.topoStatus[A]
    advance 0
    set bridging/config.vlanConfig[1].intf[eth2] true
    advance 0
    expect bridging/topology/status.topoStatus[A].topoPortStatus count 2)");
}

// Whatever the agent does to the entries inside the write of a new report, the next passes follow.
TEST_F(ForwardingPeerTest, FollowsWhatIsDoneToTheEntriesInsideItsOwnWrite) {
  struct Case {
    char const* name;
    Meddler::Deed deed;
  };
  static auto const put = [](TopoConfig& config, char const* intf, PortState state) {
    config.topoPortConfigPut(Kel::make<TopoPortConfig>(Quarn::IntfId(intf), 0, state));
  };
  Case const cases[] = {
      {"replaced",
       [](TopoConfig& c, Quarn::IntfId const&) { put(c, "eth2", PortState::learning); }},
      {"removed",
       [](TopoConfig& c, Quarn::IntfId const&) { c.topoPortConfigDel(Quarn::IntfId("eth2")); }},
      {"changed",
       [](TopoConfig& c, Quarn::IntfId const&) {
         c.topoPortConfig(Quarn::IntfId("eth2"))->stateIs(PortState::learning);
       }},
      {"another's replaced",
       [](TopoConfig& c, Quarn::IntfId const& intf) {
         if (intf == Quarn::IntfId("eth2")) put(c, "eth1", PortState::learning);
       }},
      {"all replaced",
       [](TopoConfig& c, Quarn::IntfId const&) {
         c.topoPortConfigDelAll();
         put(c, "eth1", PortState::learning);
         put(c, "eth2", PortState::learning);
       }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    bridging->vlanConfig(VlanId(1))->intfDel(Quarn::IntfId("eth2"));
    play("advance 0");
    auto const topology = config->topoConfig("A");
    put(*topology, "eth1", PortState::forwarding);
    put(*topology, "eth2", PortState::forwarding);
    play("advance 0");
    auto const meddler = Kel::make<Meddler>(status->topoStatus("A"), topology, c.deed);
    play(R"(
      set bridging/config.vlanConfig[1].intf[eth2] true
      advance 0.1)");
    EXPECT_EQ(reported(), configured());
  }
}

// The agent answers a topology's new report by making a port entry again, which marks its port
// before the stand-in has reported any: that port goes first, and each is reported once.
TEST_F(ForwardingPeerTest, ANewReportMakesEachPortOnceWhileItsEntriesAreMadeAgain) {
  play("set bridging/config.vlanConfig[1].intf[eth2] true\nadvance 0");
  struct Remaker : Status::NotifieeConst {
    void onTopoStatus(Kel::Name name) override {
      if (auto const topology = config->topoConfig(name)) {
        topology->topoPortConfigPut(
            Kel::make<TopoPortConfig>(Quarn::IntfId("eth2"), 0, PortState::learning));
      }
    }
    Kel::Ptr<Config> config;
  } remaker;
  remaker.config = config;
  remaker.notifierIs(status);
  config->topoConfigPut(Kel::make<TopoConfig>("A", 8, PortState::blocking));
  play(R"(
    advance 0
    expect bridging/topology/status.topoStatus[A].nonce 8
    expect bridging/topology/status.topoStatus[A].topoPortStatus[eth2].state learning)");
  auto const report = status->topoStatus("A");
  EXPECT_EQ(report->changeCount(), 2U);
  EXPECT_LT(report->topoPortStatus(Quarn::IntfId("eth2"))->nonce(), portNonce());
}

}  // namespace
