#include "host/PeerTopology.h"

namespace Host {

void PeerTopology::markChanged() {
  if (!std::exchange(isChanged_, true)) peer_.schedule(this);
}

void PeerTopology::markPort(Port port) {
  changedPorts_.push_back(port);
  markChanged();
}

// The agent answers inside each write. What it marks then waits for the next pass.
void PeerTopology::report() {
  isChanged_ = false;
  bool const isReported = reportTopology();
  std::vector<Port> const ports = std::exchange(changedPorts_, {});
  if (!isReported) return;
  for (Port const port : ports) reportPort(port, peer_.nameOf(port));
}

}  // namespace Host
