#include <sys/socket.h>

#include <algorithm>
#include <sstream>

#include "bench/Ratio.h"
#include "host/ScenarioPlayer.h"
#include "platform/bridging/Topology.h"
#include "platform/interface/EthDevPamManager.h"
#include "platform/net/PacketSocket.h"
#include "platform/net/SimulatedPam.h"
#include "platform/shared-table/BridgingStatus.h"
#include "tests/support/NetNamespace.h"

namespace {

using Bridging::Topology::PortState;

constexpr int manyAddresses = 100'000;
constexpr int samples = 8;

// An agent whose backup port, the trunk eth2, has that many addresses to move in bursts of 250.
class Sweeper {
 public:
  Sweeper(Bench::Run& run, int addresses) {
    auto const table = host_.entity<Crum::Bridging::Status>("bridging/status");
    for (int n = 0; n < addresses; ++n) {
      Quarn::EthAddr const addr({2, 0, 0, U8(n >> 16), U8(n >> 8), U8(n)});
      table->crumFdbStatusIs({10, addr}, {{}, Quarn::IntfId("eth3")});
    }
    std::istringstream scenario(R"(
      for P in 1..2: add interface/config/all.intfConfig[eth$P]
      add interface/status/eth/intf.intfStatus[eth2] type=Interface::EthPhyIntfStatus
      add bridging/config.switchIntfConfig[eth2]
      set bridging/config.switchIntfConfig[eth2].switchportModeAndNativeVlan trunk,1
      add stp/input/config/cli.backupIntfConfig[eth1] backupIntfName=eth2
      set stp/input/config/cli.backupToBackupIntfConfig[eth2] stp/input/config/cli.backupIntfConfig[eth1]
      set stp/input/config/cli.backupIntfConfig[eth1].dstMacAddress 01:1c:00:00:00:03
      set stp/input/config/cli.backupIntfConfig[eth1].macMoveBurst 250
      add bridging/topology/status.topoStatus[Bkup10]
      add bridging/topology/status.topoStatus[Bkup10].topoPortStatus[eth2]
      start)");
    auto const outcome = Host::ScenarioPlayer(host_, output_, output_).play(scenario, "set-up");
    run.check(outcome == Host::ScenarioPlayer::Outcome::held, output_.str());
    port_ = host_.entity<Bridging::Topology::Status>("bridging/topology/status")
                ->topoStatus("Bkup10")
                ->topoPortStatus(Quarn::IntfId("eth2"));
  }

  void sweep() {
    port_->stateIs(PortState::blocking);
    port_->stateIs(PortState::forwarding);
    host_.advance(0.1);
  }

 private:
  std::ostringstream output_;
  Host::Switch host_{output_};
  Kel::Ptr<Bridging::Topology::TopoPortStatus> port_;
};

U64 framesReceivedByNeighbour() {
  std::ifstream counters("/proc/self/net/dev");
  for (std::string word; counters >> word && word != "neighbour:";) {
  }
  U64 bytes = 0;
  U64 frames = 0;
  counters >> bytes >> frames;
  return frames;
}

void enterNamespace(Bench::Run& run) {
  if (!NetNamespace::enterWithVeth()) run.skip("no network namespace is to be had");
}

void measureOnWire(Bench::Run& run, std::function<void()> const& sendAll) {
  for (int sample = 0; sample < samples; ++sample) run.once(sendAll, manyAddresses);
  run.check(framesReceivedByNeighbour() == U64{samples} * manyAddresses, "frames were lost");
}

Bench::Measurement const sweepOnWire("sweep", [](Bench::Run& run) {
  enterNamespace(run);
  Interface::EthDevPamManager::isOnWireIs(true);
  Sweeper sweeper(run, manyAddresses);
  measureOnWire(run, [&] { sweeper.sweep(); });
});

Bench::Measurement const bareSends("bare send loop", [](Bench::Run& run) {
  enterNamespace(run);
  Sweeper sweeper(run, manyAddresses);
  std::vector<std::array<U8, 60>> frames;
  Quarn::FrameSink const recorder([&](Quarn::SentFrame const& frame) {
    std::copy_n(frame.bytes.begin(), 60, frames.emplace_back().begin());
  });
  sweeper.sweep();

  Quarn::SendingSocket const socket("eth2", 7);
  measureOnWire(run, [&] {
    for (auto const& frame : frames) send(socket.file(), frame.data(), frame.size(), 0);
  });
});

// The agent's own share, which the kernel's would hide.
Bench::Measurement sweepWithoutKernel(int addresses) {
  return {Kel::concat(addresses, " addresses"), [addresses](Bench::Run& run) {
            Sweeper sweeper(run, addresses);
            int frames = 0;
            Quarn::FrameSink const counter([&](Quarn::SentFrame const&) { ++frames; });
            run.repeat([&] { frames = 0, sweeper.sweep(); }, addresses);
            run.check(frames == addresses, "not every address was moved once");
          }};
}

Bench::Rows const rows(
    "backup",
    {
        Bench::timeRatio("MAC moves of 100,000 addresses over veth", sweepOnWire, bareSends, 1.15),
        // A sweep has a few of its own. One per burst would be four times the tolerance.
        Bench::noAllocation("MAC moves over veth, per frame", sweepOnWire, 0.001),
        Bench::timeRatio("MAC moves of 100,000 addresses, per address",
                         sweepWithoutKernel(manyAddresses), sweepWithoutKernel(1'000), 1.5),
    });

}  // namespace
