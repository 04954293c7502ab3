#include "host/Peer.h"

#include "host/PeerTopology.h"

namespace Host {

Peer::Port Peer::portOf(Kel::Name const& name) {
  if (Port const* const known = ports_.find(name)) return *known;
  auto const port = static_cast<Port>(portNames_.size());
  portNames_.push_back(name);
  ports_.insert(name, port);
  return port;
}

void Peer::schedule(PeerTopology* topology) {
  if (due_.empty()) timer_.timeMinIs(Kel::now());
  due_.emplace_back(topology);
}

void Peer::handlePass() {
  for (auto const& topology : std::exchange(due_, {})) topology->report();
}

}  // namespace Host
