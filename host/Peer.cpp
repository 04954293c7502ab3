#include "host/Peer.h"

#include <algorithm>

#include "host/PeerTopology.h"

namespace Host {

Peer::Port Peer::portOf(Kel::Name const& name) {
  Port& recent = recentPorts_[name.hash() % recentSlots];
  if (recent < portNames_.size() && portNames_[recent] == name) return recent;
  if (Port const* const known = ports_.find(name)) return recent = *known;
  auto const port = static_cast<Port>(portNames_.size());
  portNames_.push_back(name);
  ports_.insert(name, port);
  return recent = port;
}

void Peer::schedule(PeerTopology* topology) {
  if (due_.empty()) timer_.timeMinIs(Kel::now());
  due_.emplace_back(topology);
}

std::vector<Peer::Port> Peer::spareMarks() {
  if (spareMarks_.empty()) return {};
  std::vector<Port> marks = std::move(spareMarks_.back());
  spareMarks_.pop_back();
  return marks;
}

// A few are enough for the topologies that one report marks; more would only hold memory.
void Peer::spareMarksAre(std::vector<Port> marks) {
  constexpr std::size_t kept = 8;
  if (marks.capacity() == 0 || spareMarks_.size() == kept) return;
  marks.clear();
  spareMarks_.push_back(std::move(marks));
}

// Each topology is let go as soon as it has reported, while it is still at hand.
void Peer::handlePass() {
  std::vector<Kel::Ptr<PeerTopology>> due = std::exchange(due_, {});
  auto const serialOf = [](Kel::Ptr<PeerTopology> const& topology) { return topology->serial_; };
  if (!std::ranges::is_sorted(due, {}, serialOf)) std::ranges::sort(due, {}, serialOf);
  for (auto& topology : due) {
    topology->report();
    topology = nullptr;
  }
  if (!due_.empty()) return;
  due.clear();
  due_ = std::move(due);  // Its room serves the next pass.
}

}  // namespace Host
