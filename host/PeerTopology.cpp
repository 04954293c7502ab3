#include "host/PeerTopology.h"

namespace Host {

void PeerTopology::markChanged() {
  if (!std::exchange(isChanged_, true)) peer_.schedule(this);
}

void PeerTopology::markPort(Port port) {
  if (firstMarkCount_ < marksInPlace) {
    firstMarks_[firstMarkCount_++] = port;
  } else {
    // Room for every port at once, so that a topology that changes at many ports does not grow
    // its list step by step.
    if (changedPorts_.capacity() == 0) {
      changedPorts_ = peer_.spareMarks();
      changedPorts_.reserve(peer_.portCount());
    }
    changedPorts_.push_back(port);
  }
  markChanged();
}

// The agent answers inside each write. What it marks then waits for the next pass.
void PeerTopology::report() {
  isChanged_ = false;
  bool const isReported = reportTopology();
  bool const isEveryPort = std::exchange(isEveryPortMarked_, false);
  auto const firstPorts = firstMarks_;
  std::size_t const firstCount = std::exchange(firstMarkCount_, 0);
  std::vector<Port> ports = std::exchange(changedPorts_, {});
  if (isReported) {
    for (std::size_t mark = 0; mark < firstCount; ++mark) {
      reportPort(firstPorts[mark], peer_.nameOf(firstPorts[mark]));
    }
    for (Port const port : ports) reportPort(port, peer_.nameOf(port));
    if (isEveryPort) reportEveryPort();
  }
  peer_.spareMarksAre(std::move(ports));
}

}  // namespace Host
