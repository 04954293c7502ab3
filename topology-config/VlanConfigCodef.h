#pragma once

#include "agent/common/RuskState.h"
#include "platform/backlog/CodefBase.h"
#include "topology-config/VlanConfigInCollection.h"

namespace Stp::VellocAgent {

class StpConfigSm;

// Works off the backlog of VLANs, in ascending order and in time slices, once a burst of changes is
// over. Tells a hitless start's update stage when the backlog is empty.
class VlanConfigCodef : public Morv::CodefBase {
 public:
  KEL_TYPE(VlanConfigCodef, Morv::CodefBase);
  KEL_BUILT_FROM(clock, backlog, stpConfigSm, ruskState);

  // The work starts this long after the latest VLAN was recorded.
  static constexpr Kel::Seconds coalescingDelay = 0.01;

  VlanConfigCodef(Kel::Ptr<Kel::Clock const> const& clock,
                  Kel::Ptr<VlanConfigInCollection> const& backlog, StpConfigSm* stpConfigSm,
                  Kel::Ptr<RuskState> const& ruskState);

  U64 backlogSize() const override;
  U64 processBacklog(Kel::Seconds const& startTime) override;
  void verifyBacklog();
  void handleVlanConfigIn(Bridging::VlanId vid);
  void handleVlanConfigIn();
  void handleInitialized();

  struct KelBacklog : Kel::Reactor<VlanConfigCodef, VlanConfigInCollection> {
    void onVlanConfigIn(Bridging::VlanId vid) override { owner().handleVlanConfigIn(vid); }
  };

  struct KelRuskState : Kel::Reactor<VlanConfigCodef, RuskState> {
    void onRuskInTopoConfigUpdate() override { owner().verifyBacklog(); }
    void onFirstBound() override {}
    void onRebound() override { onRuskInTopoConfigUpdate(); }
  };

  KEL_INPUT(KelBacklog, backlog);
  KEL_READONLY(StpConfigSm*, stpConfigSm);
  KEL_INPUT(KelRuskState, ruskState);
  KEL_PLAIN(Bridging::VlanId, bookmark);  // Where a run last paused, and so where the next starts.

 private:
  Bridging::VlanId nextVlan(Bridging::VlanId from) const;
  void doProcess(Bridging::VlanId vid);
};

}  // namespace Stp::VellocAgent
