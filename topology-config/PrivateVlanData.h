#pragma once

#include "platform/kel/Model.h"

namespace Stp::VellocAgent {

// The secondary topologies that are linked to one primary topology.
class TopologyMapping : public Kel::PtrInterface {
 public:
  KEL_TYPE(TopologyMapping, Kel::PtrInterface);
  KEL_BUILT_FROM(primaryTopology);

  explicit TopologyMapping(Kel::String8 primaryTopology)
      : primaryTopology_(std::move(primaryTopology)) {}

  KEL_READONLY(Kel::String8, primaryTopology);
  KEL_PLAIN_MAP(Kel::String8, bool, secondaryTopology);
};

// Links the per-VLAN topology of each private-VLAN secondary to that of its primary, both ways; in
// rapidPvstp only. The primary's side is up to date when a secondary is notified, and no mapping
// stays without a secondary.
class PrivateVlanData : public Kel::Notifier {
 public:
  KEL_TYPE(PrivateVlanData, Kel::Notifier);

  // Takes the place of any other link of the secondary.
  void link(Kel::String8 const& secondary, Kel::String8 const& primary);
  void unlink(Kel::String8 const& secondary);
  void unlinkAll();

  KEL_CHILDREN(Kel::String8, TopologyMapping, primaryTopologyMapping);
  KEL_MAP(Kel::String8, Kel::String8, secondaryTopologyMapping, onSecondaryTopologyMapping);

  // The secondaries whose links are yet to be made or refused. Linking one takes it off, after its
  // mapping has been notified.
  KEL_MAP(Kel::String8, bool, awaitedLink, onAwaitedLink);

 private:
  void leavePrimary(Kel::String8 const& secondary);
};

}  // namespace Stp::VellocAgent
