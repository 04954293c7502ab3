#include "platform/kel/Trace.h"
#include "tests/support/SwitchTest.h"

namespace {

using testing::ElementsAre;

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

// A topology that the forwarding stand-in reports afresh without a port takes no further turn of
// its own: that turn would come before the turns that later changes give the other topologies, and
// so change the order in which the agent hears of them. Here the report of Bkup12's new port comes
// before the end of Bkup13, whose VLAN went while the agent was down.
TEST_F(SwitchTest, AFreshTopologyWithoutPortsKeepsTheOrderOfTheStandInsReports) {
  Lines events;
  Kel::TraceSink const sink([&](Kel::TraceRecord const& trace) {
    if (trace.text.ends_with("creating eth5 in blocking") ||
        trace.text.ends_with("::handleTopo(Kel::String8) name:Bkup13")) {
      events.emplace_back(trace.text);
    }
  });
  traceLevelsIs({8, 9});
  play(R"(
    set bridging/config.bridgeMacAddr 02:00:00:00:00:01
    set bridging/topology/status.hardwareConfigured true
    for V in 10..14: add bridging/config.vlanConfig[$V]
    set stp/input/config/cli.forceProtocolVersion backup
    start
    stop
    start
    peer forwarding on
    del bridging/config.vlanConfig[12]
    stop
    start
    advance 0.1
    stop
    add bridging/config.vlanConfig[12]
    peer forwarding off
    start
    advance 1.5
    stop
    del bridging/config.vlanConfig[13]
    peer forwarding on
    advance 0
    set bridging/config.vlanConfig[12].intf[eth5] true
    start
    advance 0.1)");
  traceLevelsIs({});
  ASSERT_FALSE(events.empty());
  EXPECT_THAT(events.back(), testing::HasSubstr("Bkup13"));
  EXPECT_THAT(events, testing::Contains(testing::HasSubstr("Bkup12")));
}

}  // namespace
