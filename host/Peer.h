#pragma once

#include <array>
#include <vector>

#include "platform/kel/ActivityManager.h"
#include "platform/kel/HashMap.h"

namespace Host {

class PeerTopology;

// Base of the stand-ins for the agent's peers. A peer only takes note while it is notified, and
// reports on a later pass of the loop, one changed topology at a time (see `lastSerial_`).
class Peer : public Kel::Component {
  KEL_OWNS_PARTS

 public:
  // Ports are numbered as they are first seen, so that what is kept per port fits in arrays.
  using Port = U32;

  Port portOf(Kel::Name const& name);
  Kel::Name nameOf(Port port) const { return portNames_[port]; }
  std::size_t portCount() const { return portNames_.size(); }

 private:
  friend class PeerTopology;

  void schedule(PeerTopology* topology);
  void handlePass();

  // Lists of marked ports that reports have used, lent to the topologies that mark next, so that
  // a pass does not allocate one for each of them.
  std::vector<Port> spareMarks();
  void spareMarksAre(std::vector<Port> marks);

  // The port last looked up under each hash slot: a change touches one port or two of many
  // topologies, and so asks for the same few names again and again.
  static constexpr std::size_t recentSlots = 64;

  Kel::HashMap<Kel::Name, Port> ports_;
  std::vector<Kel::Name> portNames_;
  std::array<Port, recentSlots> recentPorts_{};
  // Topologies are numbered as they are made. A pass reports them in that order, whatever order
  // they changed in: what the agent holds for a topology was mostly made when the peer's topology
  // was, so the pass then meets the agent's memory in about the order that it was laid out. The
  // numbers only order reports: should they wrap, a pass would lose that order, nothing more.
  U32 lastSerial_ = 0;
  std::vector<Kel::Ptr<PeerTopology>> due_;
  std::vector<std::vector<Port>> spareMarks_;
  Kel::Input<Kel::Timer<&Peer::handlePass>> timer_{this, Kel::activityManager()->clock()};
};

}  // namespace Host
