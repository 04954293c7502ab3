/*
 * Checks whether a port takes part in a topology, with which settings, and in which order the
 * agent writes them. DecisionTest runs a table of switchport modes against topology names and
 * compares the settings or the reason for refusal. PortSyncTest then changes ports, VLANs and
 * interfaces while the agent runs; its Engine listens to a port's enabled flag as a consumer of
 * the configuration would. The tests play scripts against the entity tree and call report() to
 * have a topology configured and reported.
 */
#include "platform/stp/Names.h"
#include "tests/topology-status/TopologyTest.h"

namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Not;

// One row of the table: eth2 gets `switchport`, `furtherSetUp` is played before the start, and
// `topology` is reported. A row without settings must have a refusal, because the trace that it
// expects is built from that text.
struct Decision {
  char const* name;
  char const* topology;
  char const* switchport;  // None: the port has no switch configuration.
  char const* settings;    // None: the port is refused.
  char const* refusal = nullptr;
  char const* furtherSetUp = "";

  // googletest finds this by argument lookup and uses it for the test names as well, so each name
  // must be unique and made of letters and digits.
  friend void PrintTo(Decision const& decision, std::ostream* out) { *out << decision.name; }
};

constexpr char const* notSwitched = "no sic or routed port";
constexpr char const* otherVlan = "mismatched access vlan";
constexpr char const* primaryDisabled = "set stp/input/config/cli.disabledVlan[100] true";
constexpr char const* primaryMissing = "del bridging/config.vlanConfig[100]";
// VLAN 100 exists again afterwards, but with forceNoStp set, which must count the same as a
// primary that is disabled or missing.
constexpr char const* primaryForced =
    "del bridging/config.vlanConfig[100]\nadd bridging/config.vlanConfig[100] forceNoStp=true";

// VLAN 101 is a secondary of VLAN 100.
constexpr Decision decisions[] = {
    {"NoSwitchConfig", "Cist", nullptr, nullptr, notSwitched},
    {"RoutedInCist", "Cist", "routed,1", nullptr, notSwitched},
    {"RoutedInItsVlan", "Vl10", "routed,10", nullptr, notSwitched},
    {"AccessInCist", "Cist", "access,10", "access ieee 10 untagged"},
    {"AccessWithoutVlanInCist", "Cist", "access,0", "access ieee 0 untagged"},
    {"SecondaryAccessInCist", "Cist", "access,101", "access ieee 101 untagged"},
    {"TrunkInMsti", "Msti3", "trunk,10", "trunk ieee 10"},
    {"TrunkInNativeVlan1", "Vl1", "trunk,1", "trunk ieee pvst 1 untagged"},
    {"TrunkInTaggedVlan1", "Vl1", "trunk,10", "trunk ieee pvst 1"},
    {"TrunkInNativeVlan", "Vl10", "trunk,10", "trunk pvst 10 untagged"},
    {"TrunkInTaggedVlan", "Vl10", "trunk,1", "trunk pvst 10"},
    {"UnknownModeIsTrunk", "Vl10", "77,0", "trunk pvst 10"},
    {"TrunkInSecondary", "Vl101", "trunk,101", "trunk pvst 101 untagged"},
    {"AccessInItsVlan", "Vl10", "access,10", "access ieee 10 untagged"},
    {"AccessInAnotherVlan", "Vl20", "access,10", nullptr, otherVlan},
    {"AccessWithoutVlan", "Vl10", "access,0", nullptr, otherVlan},
    {"PrimaryAccessInPrimary", "Vl100", "access,100", "access ieee 100 untagged"},
    {"PrimaryAccessInSecondary", "Vl101", "access,100", nullptr, otherVlan},
    {"SecondaryAccessInPrimary", "Vl100", "access,101", "access ieee 100 untagged"},
    {"SecondaryAccessInAnotherVlan", "Vl10", "access,101", nullptr, otherVlan},
    {"SecondaryAccessInSecondary", "Vl101", "access,101", nullptr,
     "is an access port on a secondary vlan"},
    {"SecondaryAccessInDisabledPrimary", "Vl100", "access,101", nullptr, otherVlan,
     primaryDisabled},
    {"SecondaryAccessInMissingPrimary", "Vl100", "access,101", nullptr, otherVlan, primaryMissing},
    {"SecondaryOfDisabledPrimary", "Vl101", "access,101", "access ieee 101 untagged", nullptr,
     primaryDisabled},
    {"SecondaryOfMissingPrimary", "Vl101", "access,101", "access ieee 101 untagged", nullptr,
     primaryMissing},
    {"SecondaryAccessInForcedPrimary", "Vl100", "access,101", nullptr, otherVlan, primaryForced},
    {"SecondaryOfForcedPrimary", "Vl101", "access,101", "access ieee 101 untagged", nullptr,
     primaryForced},
};

// Writes the settings as one line, such as "trunk ieee pvst 1 untagged". A port with neither kind
// of BPDU and nothing assigned gives "unknown 0", which is how a refused port looks.
std::string settingsOf(Stp::StpiPortConfig const& port) {
  return Kel::concat(port.portMode(), port.useIeeeBpdus() ? " ieee" : "",
                     port.usePvstBpdus() ? " pvst " : " ", port.vlanId(),
                     port.untagged() ? " untagged" : "");
}

struct DecisionTest : TopologyTest, testing::WithParamInterface<Decision> {};

// In Cist and Msti3 the port takes part with its own VLAN. In a per-VLAN topology a trunk takes
// part with the topology's VLAN, untagged if that is its native one, and adds IEEE BPDUs in VLAN 1
// only. An access port must belong to the topology's VLAN. A port of secondary 101 runs in Vl100
// as VLAN 100 while that primary is usable; if the primary is disabled, missing or forced off, it
// is refused there and runs in Vl101 instead.
TEST_P(DecisionTest, Holds) {
  Decision const& decision = GetParam();
  play(R"(
    for V in 100..101: add bridging/config.vlanConfig[$V]
    set bridging/config.vlanConfig[101].primaryVlan 100)");
  play(decision.switchport
           ? Kel::concat("set bridging/config.switchIntfConfig[eth2].switchportModeAndNativeVlan ",
                         decision.switchport)
           : "del bridging/config.switchIntfConfig[eth2]");
  play(decision.furtherSetUp);
  play("start");
  // Switched on after the start, so that the traces tell of the report that follows.
  traceLevelsIs({6});
  // report() maps VLAN 1 whatever the topology is called. The VLAN that the port is judged by
  // therefore comes from the topology's name.
  report(decision.topology);

  auto const instance = stpConfig()->stpiConfig(Stp::instanceNameToStpiName(decision.topology));
  ASSERT_TRUE(instance);
  auto const topology = instance->mstiConfig(decision.topology);
  auto const instancePort = instance->stpiPortConfig("eth2");
  auto const topologyPort = topology->mstiPortConfig("eth2");
  ASSERT_TRUE(instancePort && topologyPort);
  // The link from the instance's port by instance id exists for a refused port too.
  EXPECT_EQ(instancePort->mstiPortConfig(topology->instanceId()), topologyPort);

  bool const takesPart = decision.settings != nullptr;
  EXPECT_EQ(topologyPort->enabled(), takesPart);
  // eth2 has portId 2; without a topology that accepts it, the port keeps number 0.
  EXPECT_EQ(stpConfig()->portConfig("eth2")->portNumber().value(), takesPart ? 2 : 0);
  EXPECT_EQ(settingsOf(*instancePort), takesPart ? decision.settings : "unknown 0");
  if (!takesPart) {
    EXPECT_THAT(takeTraces(),
                Contains(EndsWith(Kel::concat("syncUpPresentTopoPort disabling MstiPortConfig ",
                                              decision.topology, ":eth2 ", decision.refusal))));
  }
}

INSTANTIATE_TEST_SUITE_P(, DecisionTest, testing::ValuesIn(decisions),
                         testing::PrintToStringParamName());

struct PortSyncTest : TopologyTest {
  // What the protocol engine finds each time that eth1 is switched on or off in a topology.
  class Engine : Stp::MstiPortConfig::NotifieeConst {
   public:
    // Both entries of eth1 must exist already, so the topology has to be reported before an Engine
    // is made. instancePort_ is set before notifierIs(), so that a notification finds it in place.
    Engine(Stp::StpiConfig const& instance, Kel::Name const& topology)
        : instancePort_(instance.stpiPortConfig("eth1")) {
      notifierIs(instance.mstiConfig(topology)->mstiPortConfig("eth1"));
    }

    // The settings are read at the moment of the notification. A line that begins with "on" thus
    // shows whether they were complete before the port was switched on.
    void onEnabled() override {
      seen.push_back(Kel::concat(notifier()->enabled() ? "on " : "off ", notifier()->enabledNonce(),
                                 ": ", settingsOf(*instancePort_)));
    }

    Lines seen;

   private:
    Kel::Ptr<Stp::StpiPortConfig const> instancePort_;
  };

  // Starts with a second topology, Msti3, of the common instance beside the reported Cist.
  void startWithMsti3(int instanceId) {
    // Msti3 is in the configuration before the start. Cist has instance id 0, so passing 0 makes
    // the two collide and 3 keeps them apart.
    play(Kel::concat(R"(
      add stp/config.stpiConfig[Common]
      add stp/config.stpiConfig[Common].mstiConfig[Msti3] instanceId=)",
                     instanceId, R"(
      start)"));
    report("Cist");
  }
};

TEST_F(PortSyncTest, OnlyAPerVlanPortIsOffWhileItsSettingsChangeAndItComesBackComplete) {
  // The plane's own reports are off; the script writes the status entries itself and so decides
  // each nonce.
  play(R"(
    peer forwarding off
    add bridging/topology/config.topoConfig[Cist] nonce=0 defaultState=blocking
    add bridging/topology/config.topoConfig[Vl1] nonce=0 defaultState=blocking
    add bridging/topology/status.topoStatus[Cist]
    add bridging/topology/status.topoStatus[Vl1]
    add bridging/topology/status.topoStatus[Cist].topoPortStatus[eth1] nonce=5
    add bridging/topology/status.topoStatus[Vl1].topoPortStatus[eth1] nonce=5
    start)");
  Engine const common(*stpConfig()->stpiConfig("Common"), "Cist");
  Engine const perVlan(*stpConfig()->stpiConfig("Vl1"), "Vl1");
  // The restart changes no settings and causes no event. "trunk,1" and "trunk,2" each switch the
  // Vl1 port off with the old settings and on with the new. "trunk,3" is silent there: VLAN 1 is
  // tagged before and after, so nothing changes for Vl1. Removing the port's status and adding it
  // with nonce 6 gives the last pair.
  play(R"(
    stop
    start
    set bridging/config.switchIntfConfig[eth1].switchportModeAndNativeVlan trunk,1
    set bridging/config.switchIntfConfig[eth1].switchportModeAndNativeVlan trunk,2
    set bridging/config.switchIntfConfig[eth1].switchportModeAndNativeVlan trunk,3
    expect stp/config.stpiConfig[Common].stpiPortConfig[eth1].vlanId 3
    del bridging/topology/status.topoStatus[Vl1].topoPortStatus[eth1]
    add bridging/topology/status.topoStatus[Vl1].topoPortStatus[eth1] nonce=6)");
  // The common instance's port goes from access to trunk and from VLAN 1 to 3 without ever being
  // switched off.
  EXPECT_THAT(common.seen, IsEmpty());
  EXPECT_THAT(perVlan.seen,
              ElementsAre("off 5: access ieee 1 untagged", "on 5: trunk ieee pvst 1 untagged",
                          "off 5: trunk ieee pvst 1 untagged", "on 5: trunk ieee pvst 1",
                          "off 5: trunk ieee pvst 1", "on 6: trunk ieee pvst 1"));
}

// Such a port might share its number with another; the engine must not run it meanwhile.
TEST_F(PortSyncTest, APortWithoutAValidNumberIsDisabledUntilItHasOne) {
  constexpr char const* eth = "interface/status/eth/intf.intfStatus";
  // 4095 is the highest number accepted. eth2 never had a valid one, so it has no entry at all,
  // whereas eth1 below keeps its entry and is only disabled.
  play(Kel::concat("set ", eth, "[eth2].portId 4096\nset ", eth, "[eth3].portId 4095"));
  report("Cist");
  play(R"(
    start
    expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth2] absent
    expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth3].enabled true
    expect stp/config.portConfig[eth3].portNumber 4095)");

  struct Case {
    std::string loss;
    std::string recovery;
  };
  std::string const numbered = Kel::concat("set ", eth, "[eth1].portId 1");
  Case const cases[] = {
      {Kel::concat("set ", eth, "[eth1].portId 0"), numbered},
      {Kel::concat("set ", eth, "[eth1].portId 4096"), numbered},
      {Kel::concat("del ", eth, "[eth1]"),
       Kel::concat("add ", eth, "[eth1] type=Interface::EthPhyIntfStatus\n", numbered)},
  };
  // Zero, a number that is too high and a missing interface entry must all have the same effect.
  // eth4 is checked each time to show that the loss stays with eth1.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.loss);
    play(c.loss);
    play(R"(
      expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth1].enabled false
      expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth4].enabled true)");
    play(c.recovery);
    play("expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth1].enabled true");
  }
  // The first valid number is enough to create the entry that was absent so far.
  play(Kel::concat("set ", eth, "[eth2].portId 2"));
  play("expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[eth2].enabled true");
  EXPECT_THAT(takeExceptions(), IsEmpty());
}

TEST_F(PortSyncTest, APerVlanNameWithoutAVlanRefusesItsOwnPortsAlone) {
  // The name has the per-VLAN form, but 5000 is above 4094, the highest VLAN id.
  report("Vl5000");
  play(R"(
    start
    expect stp/config.stpiConfig[Vl5000].mstiConfig[Vl5000].mstiPortConfig[eth1].enabled false)");
  EXPECT_THAT(takeExceptions(),
              testing::AllOf(Not(IsEmpty()), Each("VlanId::value < 1 or > 4094 not allowed")));
  report("Vl1");
  play("expect stp/config.stpiConfig[Vl1].mstiConfig[Vl1].mstiPortConfig[eth1].enabled true");
}

// Neither the private-VLAN map nor the secondary's link tells of a primary replaced in place.
TEST_F(PortSyncTest, PrimaryReplacedOnOrOffSpanningTreeMovesTheSecondarysAccessPorts) {
  play(R"(
    for V in 100..101: add bridging/config.vlanConfig[$V]
    set bridging/config.vlanConfig[101].primaryVlan 100
    set bridging/config.switchIntfConfig[eth1].switchportModeAndNativeVlan access,101
    start)");
  report("Vl101");
  auto const bridging = entity<Bridging::Config>("bridging/config");
  std::string const port = "stp/config.stpiConfig[Vl101].mstiConfig[Vl101].mstiPortConfig[eth1]";
  // With the primary forced off spanning tree, the access port of VLAN 101 runs in Vl101. Once the
  // primary is back, the port belongs to the primary's topology and Vl101 refuses it.
  for (bool const isForced : {true, false}) {
    bridging->vlanConfigPut(Bridging::VlanConfig::VlanConfigIs(Bridging::VlanId(100), isForced));
    play(Kel::concat("expect ", port, ".enabled ", isForced ? "true" : "false"));
  }
}

TEST_F(PortSyncTest, OnlyTheTwoCpuPortsAreLeftOut) {
  // Cpu2 shows that the whole name is compared and not just its beginning. It joins eth1 to eth4,
  // which makes the count of five below.
  for (char const* intf : {"Cpu", "PeerCpu", "Cpu2"}) {
    play(Kel::concat("add interface/status/eth/intf.intfStatus[", intf, "]"));
    play(Kel::concat("set interface/status/eth/intf.intfStatus[", intf, "].portId 9"));
    play(Kel::concat("add bridging/config.switchIntfConfig[", intf, "]"));
    play(Kel::concat("set bridging/config.vlanConfig[1].intf[", intf, "] true"));
  }
  play("start");
  report("Cist");
  play(R"(
    expect stp/config.portConfig count 5
    expect stp/config.stpiConfig[Common].mstiConfig[Cist].mstiPortConfig[Cpu2].enabled true)");
}

TEST_F(PortSyncTest, ALinkThatAnotherTopologyOfTheSameInstanceIdHoldsIsLeft) {
  // Instance id 0 is the one that Cist already uses.
  startWithMsti3(0);
  traceLevelsIs({2});
  report("Msti3");

  auto const instance = stpConfig()->stpiConfig("Common");
  // The link by id stays with Cist, which had it first. Msti3's port is enabled all the same; it
  // just cannot be reached by that id.
  EXPECT_EQ(instance->stpiPortConfig("eth1")->mstiPortConfig(0),
            instance->mstiConfig("Cist")->mstiPortConfig("eth1"));
  EXPECT_TRUE(instance->mstiConfig("Msti3")->mstiPortConfig("eth1")->enabled());
  EXPECT_THAT(takeTraces(), Contains(testing::HasSubstr("not linking Msti3:eth1")));
}

// Writing the interface's settings again changes nothing in the entry, but it is traced in every
// topology all the same.
TEST_F(PortSyncTest, EachTopologyTracesTheWriteOfThePortsInterfaceSettings) {
  startWithMsti3(3);
  auto const port = stpConfig()->portConfig("eth1");
  // Taken before Msti3 is reported, so that the comparison at the end covers just the repeated
  // writes.
  U32 const changes = port->changeCount();
  traceLevelsIs({8});
  report("Msti3");
  Lines writes;
  for (std::string const& trace : takeTraces()) {
    if (trace.find("::assignEthIntfProperties(") != std::string::npos) writes.push_back(trace);
  }
  EXPECT_EQ(writes.size(), 4U);
  EXPECT_EQ(port->changeCount(), changes);
}

}  // namespace
