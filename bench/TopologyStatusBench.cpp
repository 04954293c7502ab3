#include "bench/Ratio.h"
#include "platform/stp/Names.h"
#include "topology-status/BrTopologyStatusConfigSm.h"
#include "topology-status/BrTopologyStatusSm.h"

namespace Stp::VellocAgent {
namespace {

using Bridging::SwitchportMode;
using Bridging::VlanId;

constexpr int allVlans = 4094;

// Which of the two machines that follow the reports run: both, the one that writes the engine's
// ports, the one that writes the port entries, or neither. Neither reads what the other writes. In
// a switch the first also makes room for the port entries, from the VLAN's members: these VLANs
// have none.
enum class Followers { both, enginePorts, portEntries, none };

// Trunks and configured per-VLAN topologies, with only the machines that follow the reports.
class Trunks {
 public:
  Trunks(int topologies, int ports, Followers followers = Followers::both) : followers_(followers) {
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
    if (followsEnginePorts()) {
      statusSm_ = BrTopologyStatusSm::BrTopologyStatusSmIs(
          Kel::noActivity, status_, bridging_, stp_, config_, intfStatus_,
          Kel::make<PrivateVlanLib::LibState>("libState"), Kel::make<PrivateVlanData>(), nullptr,
          nullptr, nullptr);
      statusSm_->initializedIs(true);
    }
    if (followsPortEntries()) {
      statusConfigSm_ =
          BrTopologyStatusConfigSm::BrTopologyStatusConfigSmIs(Kel::noActivity, status_, config_);
      statusConfigSm_->initializedIs(true);
    }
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

  int portEntries() const {
    int count = 0;
    for (auto const& [name, topology] : config_->topoConfig()) {
      count += int(topology->topoPortConfig().size());
    }
    return count;
  }

  // What the followers that ran have made of every port that was reported.
  bool followsEveryPort(int ports) const {
    return enabledPorts() == (followsEnginePorts() ? ports : 0) &&
           portEntries() == (followsPortEntries() ? ports : 0);
  }

 private:
  bool followsEnginePorts() const {
    return followers_ == Followers::both || followers_ == Followers::enginePorts;
  }
  bool followsPortEntries() const {
    return followers_ == Followers::both || followers_ == Followers::portEntries;
  }

  static constexpr U32 nonce = 1;

  Followers followers_;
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

Bench::Measurement reports(int topologies, Followers followers = Followers::both) {
  return {Kel::concat("reports of ", topologies, " topologies"),
          [topologies, followers](Bench::Run& run) {
            Trunks trunks(topologies, 48, followers);
            run.once([&] { trunks.report(); }, topologies * 48);
            run.check(trunks.followsEveryPort(topologies * 48), "not every port is followed");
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
        Bench::share("reports of 4094 topologies, followed by neither machine, per port",
                     &Bench::Reading::seconds, reports(allVlans, Followers::none), allReports),
        Bench::share("reports of 4094 topologies, the engine's ports alone, per port",
                     &Bench::Reading::seconds, reports(allVlans, Followers::enginePorts),
                     allReports),
        Bench::share("reports of 4094 topologies, the port entries alone, per port",
                     &Bench::Reading::seconds, reports(allVlans, Followers::portEntries),
                     allReports),
        Bench::timeRatio("restart on those reports, per port", restart, allReports, 0.8),
        Bench::timeRatio("switchport change with 48 ports, per topology", switchportChange(48),
                         switchportChange(12), 2),
    });

}  // namespace
}  // namespace Stp::VellocAgent
