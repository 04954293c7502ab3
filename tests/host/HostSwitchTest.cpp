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

}  // namespace
