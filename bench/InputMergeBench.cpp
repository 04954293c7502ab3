/*
 * Measures one changed path cost in a merged configuration of 4094 * 48 = 196,512 ports against
 * the same change with a single port. Each measurement fills the input, has the state machine
 * merge it, then repeats the change and checks that it arrived. A ratio near 1 means that the cost
 * of a change does not grow with the configuration.
 */
#include "bench/Ratio.h"
#include "input-merge/StpInputConfigSm.h"

namespace Stp::VellocAgent {
namespace {

// One port's cost changes, in a configuration that gives every port of every VLAN a cost.
Bench::Measurement costChange(char const* name, int vlans, int ports) {
  return {name, [=](Bench::Run& run) {
            auto const cli = Input::Config::ConfigIs("cli");
            for (int vlan = 1; vlan <= vlans; ++vlan) {
              auto const instance = cli->stpiConfigIs(Kel::concat("Vl", vlan));
              for (int port = 1; port <= ports; ++port) {
                instance->stpiPortConfigIs(Kel::concat("eth", port));
              }
            }
            auto const merged = Config::ConfigIs("config");
            // Made after the input is full, and held while the changes run, since it is what
            // carries them into `merged`.
            auto const machine =
                StpInputConfigSm::StpInputConfigSmIs(Kel::noActivity, merged, cli, nullptr);

            auto const input = cli->stpiConfig("Vl1")->stpiPortConfig("eth1");
            // Each pass adds 1, so no pass writes a value that is already there.
            run.repeat([&] { input->extPathCostInc(1); });
            run.check(merged->stpiConfig("Vl1")->stpiPortConfig("eth1")->extPathCost() ==
                          input->extPathCost(),
                      "the merged port missed a change");
          }};
}

Bench::Measurement const fullScale = costChange("196,512 ports", 4094, 48);

constexpr char const* description = "one changed setting among 196,512 ports";

Bench::Rows const rows("input-merge", {
                                          Bench::timeRatio(description, fullScale,
                                                           costChange("a single port", 1, 1), 1.5),
                                          Bench::noAllocation(description, fullScale),
                                      });

}  // namespace
}  // namespace Stp::VellocAgent
