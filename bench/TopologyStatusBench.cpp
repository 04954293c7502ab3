#include "bench/Ratio.h"
#include "platform/stp/Names.h"
#include "topology-status/BrTopologyStatusConfigSm.h"
#include "topology-status/BrTopologyStatusSm.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::SwitchportMode;
using Bridging::VlanId;

constexpr int allVlans = 4094;

// Trunks and configured per-VLAN topologies, with only the machines that follow the reports.
class Trunks {
 public:
  Trunks(int topologies, int ports) {
    for (int port = 1; port <= ports; ++port) {
      Quarn::IntfId const& intf = intfs_.emplace_back(Kel::concat("eth", port));
      auto const status = Kel::make<Interface::EthPhyIntfStatus>(intf);
      status->portIdIs(port);
      intfStatus_->intfStatusPut(status);
      bridging_->switchIntfConfigIs(intf)->switchportModeAndNativeVlanIs({SwitchportMode::trunk});
    }
    for (int vlan = 1; vlan <= topologies; ++vlan) {
      config_->topoConfigIs(pvstInstanceName(bridging_->vlanConfigIs(VlanId(vlan))), nonce,
                            Bridging::Topology::PortState::blocking);
    }
    start();
  }

  // In place of the machines that ran before.
  void start() {
    statusSm_ = BrTopologyStatusSm::BrTopologyStatusSmIs(
        Kel::noActivity, status_, bridging_, stp_, config_, intfStatus_,
        Kel::make<PrivateVlanLib::LibState>("libState"), Kel::make<PrivateVlanData>(), nullptr,
        nullptr, nullptr);
    statusConfigSm_ =
        BrTopologyStatusConfigSm::BrTopologyStatusConfigSmIs(Kel::noActivity, status_, config_);
    statusSm_->initializedIs(true);
    statusConfigSm_->initializedIs(true);
  }

  void report() {
    for (auto const& [name, topology] : config_->topoConfig()) {
      auto const report = status_->topoStatusIs(name, nonce);
      for (Quarn::IntfId const& intf : intfs_) report->topoPortStatusIs(intf, nonce);
    }
  }

  void firstPortModeIs(SwitchportMode mode) {
    bridging_->switchIntfConfig(intfs_.front())->switchportModeAndNativeVlanIs({mode});
  }

  int enabledPorts() const {
    int count = 0;
    for (auto const& [name, instance] : stp_->stpiConfig()) {
      for (auto const& [intf, port] : instance->mstiConfig(name)->mstiPortConfig()) {
        count += port->enabled() ? 1 : 0;
      }
    }
    return count;
  }

 private:
  static constexpr U32 nonce = 1;

  std::vector<Quarn::IntfId> intfs_;
  Kel::Ptr<Bridging::Config> bridging_ = Kel::make<Bridging::Config>("config");
  Kel::Ptr<Interface::EthIntfStatusDir> intfStatus_ =
      Kel::make<Interface::EthIntfStatusDir>("intf");
  Kel::Ptr<Bridging::Topology::Config> config_ = Kel::make<Bridging::Topology::Config>("config");
  Kel::Ptr<Bridging::Topology::Status> status_ = Kel::make<Bridging::Topology::Status>("status");
  Kel::Ptr<Config> stp_ = Kel::make<Config>("config");
  Kel::Ptr<BrTopologyStatusSm> statusSm_;
  Kel::Ptr<BrTopologyStatusConfigSm> statusConfigSm_;
};

Bench::Measurement reports(int topologies) {
  return {Kel::concat("reports of ", topologies, " topologies"), [topologies](Bench::Run& run) {
            Trunks trunks(topologies, 48);
            run.once([&] { trunks.report(); }, topologies * 48);
            run.check(trunks.enabledPorts() == topologies * 48, "not all ports are enabled");
          }};
}

Bench::Measurement const allReports = reports(allVlans);

Bench::Measurement const restart("restart", [](Bench::Run& run) {
  Trunks trunks(allVlans, 48);
  trunks.report();
  run.once([&] { trunks.start(); }, allVlans * 48);
  run.check(trunks.enabledPorts() == allVlans * 48, "not all ports are enabled");
});

Bench::Measurement switchportChange(int ports) {
  return {Kel::concat("the same with ", ports, " ports"), [ports](Bench::Run& run) {
            Trunks trunks(allVlans, ports);
            trunks.report();
            run.repeat(
                [&] {
                  trunks.firstPortModeIs(SwitchportMode::trunk);
                  trunks.firstPortModeIs(SwitchportMode::routed);
                },
                2 * allVlans);
            run.check(trunks.enabledPorts() == allVlans * (ports - 1), "the change was missed");
          }};
}

Bench::Rows const rows(
    "topology-status",
    {
        Bench::timeRatio("reports of 4094 topologies, per port", allReports, reports(256), 2),
        Bench::timeRatio("restart on those reports, per port", restart, allReports, 0.8),
        Bench::timeRatio("switchport change with 48 ports, per topology", switchportChange(48),
                         switchportChange(12), 2),
    });

}  // namespace
}  // namespace Stp::VellocAgent
