#include "host/PeerTopology.h"

namespace Host {

void PeerTopology::markChanged() {
  if (!std::exchange(isChanged_, true)) peer_.schedule(this);
}

void PeerTopology::markPort(Port port) {
  // Room for every port from the start, so that a topology that changes at many ports does not
  // grow its list step by step.
  if (changedPorts_.capacity() == 0) {
    changedPorts_ = peer_.spareMarks();
    changedPorts_.reserve(peer_.portCount());
  }
  changedPorts_.push_back(port);
  markChanged();
}

// The agent answers inside each write. What it marks then waits for the next pass.
void PeerTopology::report() {
  isChanged_ = false;
  bool const isReported = reportTopology();
  bool const isEveryPort = std::exchange(isEveryPortMarked_, false);
  std::vector<Port> ports = std::exchange(changedPorts_, {});
  if (isReported) {
    if (isEveryPort) reportEveryPort();
    for (Port const port : ports) reportPort(port, peer_.nameOf(port));
  }
  peer_.spareMarksAre(std::move(ports));
}

}  // namespace Host
