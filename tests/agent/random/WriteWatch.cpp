/*
 * Follows the configuration down through two mirrors, from topologies to their port entries, and
 * calls seen_ for each new entry and each state change. The port mirror is shared by the
 * topologies, so its keys carry the topology's name.
 */
#include "tests/agent/random/WriteWatch.h"

#include <vector>

namespace RandomTest {

WriteWatch::WriteWatch(Kel::Ptr<Bridging::Topology::Config const> config, Seen seen)
    : config_(this, std::move(config)), seen_(std::move(seen)) {
  handleTopologies();
}

void WriteWatch::handleTopology(Kel::Name const& name) {
  topologies_.reconcile(name, config_.notifier()->topoConfig(name));
}

void WriteWatch::handleTopologies() { topologies_.reconcile(config_.notifier()->topoConfig()); }

void WriteWatch::handlePort(Topology const& topology, Quarn::IntfId const& intf) {
  PortKey const key{topology.name(), intf};
  Kel::Ptr<Port const> const entry = topology.topoPortConfig(intf);
  if (!entry) {
    ports_.drop(key);
    return;
  }
  // Must be worked out before reconcile, which makes this entry the watched one. Comparing
  // pointers makes an entry re-created under the same key count as new, while a repeated call for
  // the same entry reports nothing.
  bool const isNew = ports_.watched(key) != entry.get();
  ports_.reconcile(key, entry);
  Kel::Ptr<KelPort> const& reactor = *ports_.reactors().find(key);
  reactor->topology = &topology;
  if (isNew) seen_(topology, *entry);
}

void WriteWatch::handlePorts(Topology const& topology) {
  std::vector<PortKey> gone;
  for (auto const& [key, reactor] : ports_.reactors()) {
    if (key.topology == topology.name() && !topology.topoPortConfig(key.intf)) gone.push_back(key);
  }
  // Dropped after the loop, since dropping changes the collection that the loop walks.
  for (PortKey const& key : gone) ports_.drop(key);
  for (auto const& [intf, entry] : topology.topoPortConfig()) handlePort(topology, intf);
}

void WriteWatch::dropPorts(Kel::Name const& topology) {
  std::vector<PortKey> gone;
  for (auto const& [key, reactor] : ports_.reactors()) {
    if (key.topology == topology) gone.push_back(key);
  }
  for (PortKey const& key : gone) ports_.drop(key);
}

void WriteWatch::handleState(KelPort const& port) {
  if (port.topology && port.notifier()) seen_(*port.topology, *port.notifier());
}

}  // namespace RandomTest
