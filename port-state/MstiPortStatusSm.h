#pragma once

#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Status.h"

namespace Stp::VellocAgent {

class MstiStatusSm;

// Copies the engine's state and flush counter of one port in one topology into the port's entry.
// Both must be given, the entry under the machine's name. There is one of these for every port of
// every topology: keep it small.
class MstiPortStatusSm : public Kel::StateMachine {
 public:
  KEL_TYPE(MstiPortStatusSm, Kel::StateMachine);
  KEL_BUILT_FROM(kelFwkActivity, name, mstiPortStatus, topoPortConfig);

  MstiPortStatusSm(Kel::Activity activity, Kel::String8 name,
                   Kel::Ptr<MstiPortStatus const> mstiPortStatus,
                   Kel::Ptr<Bridging::Topology::TopoPortConfig> topoPortConfig,
                   MstiStatusSm* mstiStatusSm);

  void handleInitialized();
  void handleState();
  void handleFdbFlush();

  // Hands the port back: its entry gets the state of a port that the engine does not report.
  // Merely dropping the machine leaves the entry as it is.
  void doPrepareToDie();

  struct KelMstiPortStatus : Kel::Reactor<MstiPortStatusSm, MstiPortStatus const> {
    void onState() override { owner().handleState(); }
    void onFdbFlush() override { owner().handleFdbFlush(); }
    void onRebound() override {
      onState();
      if (!isMarkedForDeletion()) onFdbFlush();
    }
  };

  Kel::String8 const& name() const { return topoPortConfig_->name(); }  // The interface's.
  KEL_DERIVED(name);
  KEL_INPUT(KelMstiPortStatus, mstiPortStatus);
  KEL_READONLY(Kel::Ptr<Bridging::Topology::TopoPortConfig>, topoPortConfig);
  // The owner, kept as the machine's owner: there is one of these for every port.
  MstiStatusSm* mstiStatusSm() const;
  KEL_DERIVED(mstiStatusSm);

 private:
  void doSyncWith(MstiPortStatus const* status);
};

}  // namespace Stp::VellocAgent
