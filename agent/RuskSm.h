#pragma once

#include "agent/common/RuskState.h"
#include "platform/bridging/Topology.h"
#include "platform/kel/Clock.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"
#include "platform/stp/Status.h"
#include "port-state/StpStatusSm.h"

namespace Stp::VellocAgent {

// Completes the two boot stages of a hitless start: the create stage once the topologies have been
// written, the update stage once the VLAN backlog is done and every port that the forwarding plane
// still reports has an entry that forwards, or that its owner has blocked: in a spanning-tree
// topology a port that the engine reports discarding or learning to the port's owner, that nobody
// owns, or that takes no part in the tree that decides it (disabled there, say for want of a valid
// number); in a backup
// topology the side of a pair that the pair's status names blocked. A port in port mode 1, or a CPU
// port, forwards. It waits for that without limit. The merged configuration, its status and the
// port state machine may be none; then nobody has blocked a port.
class RuskSm : public Kel::StateMachine {
 public:
  KEL_TYPE(RuskSm, Kel::StateMachine);
  KEL_BUILT_FROM(ruskState, brTopoConfig, brTopoStatus, stpConfig, stpStatus, clock);

  RuskSm(Kel::Ptr<RuskState> const& ruskState,
         Kel::Ptr<Bridging::Topology::Config> const& brTopoConfig,
         Kel::Ptr<Bridging::Topology::Status> const& brTopoStatus,
         Kel::Ptr<Config const> const& stpConfig, Kel::Ptr<Status const> const& stpStatus,
         Kel::Ptr<Kel::Clock const> const& clock);

  void handleInitialized();

  void handleCreateTopoConfig();
  void handleTopoConfigCreated();
  void topoConfigCreateDone();

  void handleValidateTopoConfig();
  void handleTopoConfigUpdated();
  void handleClock();
  bool verifyTopoConfigUpdated();  // True if it has completed the stage.
  void topoConfigUpdateDone();

  struct KelRuskState : Kel::Reactor<RuskSm, RuskState> {
    void onRuskInTopoConfigCreate() override { owner().handleCreateTopoConfig(); }
    void onTopoConfigCreated() override { owner().handleTopoConfigCreated(); }
    void onRuskInTopoConfigUpdate() override { owner().handleValidateTopoConfig(); }
    void onTopoConfigUpdated() override { owner().handleTopoConfigUpdated(); }
    void onFirstBound() override {}
    void onRebound() override {
      onRuskInTopoConfigUpdate();
      onRuskInTopoConfigCreate();
      onTopoConfigUpdated();
      onTopoConfigCreated();
    }
  };
  using KelClock = Kel::Timer<&RuskSm::handleClock>;

  KEL_INPUT(KelRuskState, ruskState);
  KEL_READONLY(Kel::Ptr<Bridging::Topology::Config>, brTopoConfig);
  KEL_READONLY(Kel::Ptr<Bridging::Topology::Status>, brTopoStatus);
  KEL_READONLY(Kel::Ptr<Config const>, stpConfig);
  KEL_READONLY(Kel::Ptr<Status const>, stpStatus);
  KEL_PLAIN(Kel::Ptr<StpStatusSm const>, stpStatusSm);  // Once the machines exist.
  KEL_PLAIN(Kel::Seconds, retryTime, 1.0);
  KEL_INPUT(KelClock, clock);

 private:
  // Whether the topology's entries are its reported ports, each forwarding or blocked by its
  // owner. Traces the first mismatch.
  bool isUpdated(Bridging::Topology::TopoConfig const* config,
                 Bridging::Topology::TopoStatus const& status) const;
  bool isBlockedByOwner(Kel::String8 const& topology,
                        Bridging::Topology::TopoPortConfig const& port) const;
  bool isBlockedByPair(Kel::String8 const& topology,
                       Bridging::Topology::TopoPortConfig const& port) const;
  bool isKeptOut(Kel::String8 const& topology, Quarn::IntfId const& intf) const;

  void verifyOrRetry();
  void reportComplete(Kel::String8 const& stage);
};

}  // namespace Stp::VellocAgent
