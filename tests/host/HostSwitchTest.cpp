#include "platform/kel/Trace.h"
#include "tests/support/SwitchTest.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(SwitchTest, TheAllInterfaceDirectoriesFollowTheEthernetStatuses) {
  play(R"(
    for P in 1..2: add interface/status/eth/intf.intfStatus[eth$P]
    set interface/status/eth/intf.intfStatus[eth2].portId 7
    del interface/status/eth/intf.intfStatus[eth1]
    expect interface/status/all.intfStatus count 1
    expect cell/1/interface/status/local.intfStatus[eth2].portId 7

    del interface/status/eth/intf
    add interface/status/eth/intf
    add interface/status/eth/intf.intfStatus[eth3]
    show interface/status/all
    show cell/1/interface)");
  EXPECT_THAT(takeOutput(), ElementsAre("interface/status/all.intfStatus[eth3] eth3",
                                        "cell/1/interface/status/local.intfStatus[eth3] eth3"));
}

TEST_F(SwitchTest, AHandlersExceptionIsPrinted) {
  struct Thrower : Stp::Config::NotifieeConst {
    void onMaxAge() override { throw std::runtime_error("too old"); }
  } thrower;
  std::ostringstream out;
  Host::Switch other(out);
  auto const config = other.entity<Stp::Config>("stp/config");
  thrower.notifierIs(config);
  config->maxAgeIs(5);
  EXPECT_EQ(out.str(), "exception too old\n");
}

// A pass of the forwarding stand-in reports the changed topologies in the order in which it made
// them, whatever order they changed in, and each once: the agent hears of VLAN 12 first, as its
// topology came first, though its port came third.
TEST_F(SwitchTest, TheForwardingStandInReportsTopologiesInTheOrderItMadeThem) {
  Lines created;
  Kel::TraceSink const sink([&](Kel::TraceRecord const& trace) {
    if (trace.text.ends_with("creating eth5 in blocking")) created.emplace_back(trace.text);
  });
  play(R"(
    set bridging/config.bridgeMacAddr 02:00:00:00:00:01
    set bridging/topology/status.hardwareConfigured true
    set stp/input/config/cli.forceProtocolVersion backup
    start
    peer forwarding on)");
  for (char const* vlan : {"12", "10", "14", "11", "13"}) {
    play(Kel::concat("add bridging/config.vlanConfig[", vlan, "]\nadvance 0.1"));
  }
  traceLevelsIs({9});
  play(R"(
    for V in 10..14: set bridging/config.vlanConfig[$V].intf[eth5] true
    advance 0.1)");
  traceLevelsIs({});
  EXPECT_THAT(created,
              ElementsAre(HasSubstr("[Bkup12]"), HasSubstr("[Bkup10]"), HasSubstr("[Bkup14]"),
                          HasSubstr("[Bkup11]"), HasSubstr("[Bkup13]")));
}

}  // namespace
