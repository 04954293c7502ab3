#include <malloc.h>

#include <ostream>

#include "bench/Ratio.h"
#include "host/Switch.h"
#include "platform/bridging/Config.h"
#include "platform/bridging/Topology.h"
#include "platform/stp/Input.h"

namespace Stp::VellocAgent {
namespace {

// From the forwarding plane's readiness until the backlog has mapped, or refused, the last VLAN.
void mapVlans(Bench::Run& run, U32 vlans, U32 room) {
  std::ostream nowhere(nullptr);
  Host::Switch device(nowhere);
  auto const bridging = device.entity<Bridging::Config>("bridging/config");
  auto const plane = device.entity<Bridging::Topology::Status>("bridging/topology/status");
  auto const config = device.entity<Bridging::Topology::Config>("bridging/topology/config");
  device.entity<Input::Config>("stp/input/config/cli")->forceProtocolVersionIs(rapidPvstp_);
  bridging->bridgeMacAddrIs(Quarn::EthAddr::fromText("02:00:00:00:00:01"));
  for (U32 vid = 1; vid <= vlans; ++vid) bridging->vlanConfigIs(Bridging::VlanId(vid));
  plane->maximumTopologiesSupportedIs(room + 1);  // One is for "NoStp".
  device.start();

  run.once(
      [&] {
        plane->hardwareConfiguredIs(true);
        device.advance(1);
      },
      vlans);
  run.check(config->vidToTopoMap().size() == room, "the wrong number of VLANs is mapped");
}

// Otherwise the small case would reuse its pages from one sample to the next, while the large one
// gave them back to the kernel and paid for them again.
void keepFreedMemory() {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 24);
}

Bench::Row scaling(char const* description, U32 vlansPerTopology) {
  auto const mapping = [vlansPerTopology](U32 vlans) {
    return Bench::Measurement(Kel::concat(vlans, " VLANs"), [=](Bench::Run& run) {
      keepFreedMemory();
      for (int sample = 0; sample < 5; ++sample) mapVlans(run, vlans, vlans / vlansPerTopology);
    });
  };
  return Bench::timeRatio(description, mapping(4094), mapping(256), 2);
}

Bench::Rows const rows("topology-config",
                       {
                           scaling("mapping 4094 VLANs, per VLAN", 1),
                           scaling("the same, with 15 in 16 waiting at the limit", 16),
                       });

}  // namespace
}  // namespace Stp::VellocAgent
