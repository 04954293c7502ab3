#pragma once

#include "platform/bridging/Topology.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Status.h"
#include "port-state/SwitchIntfData.h"

namespace Stp::VellocAgent {

class MstiPortStatusSm;
class StpStatusSm;

// Keeps a port machine for every port that it owns and that both an engine status and a topology
// hold. Both must be given.
//
// A topology's ordinary machine watches the topology's own status and owns all its ports. Only in a
// private-VLAN secondary does it own just the trunks: the other ports belong to a secondary
// machine, which watches the primary's status and is the only kind to have `switchIntfData`.
class MstiStatusSm : public Kel::StateMachine {
 public:
  KEL_TYPE(MstiStatusSm, Kel::StateMachine);
  KEL_BUILT_FROM(name, mstiStatus, topoConfig, switchIntfData, handleTrunkIntfs);

  MstiStatusSm(Kel::String8 name, Kel::Ptr<MstiStatus const> mstiStatus,
               Kel::Ptr<Bridging::Topology::TopoConfig> topoConfig,
               Kel::Ptr<SwitchIntfData const> switchIntfData, bool handleTrunkIntfs,
               StpStatusSm* stpStatusSm);

  void handleInitialized();
  void handleMstiPortStatusSm();
  void handleMstiPortStatusSm(Kel::String8 intfName);
  void handleTopoPortStatusSm();
  void handleTopoPortStatusSm(Quarn::IntfId intfId);
  void handleSwitchportMode();
  void handleSwitchportMode(Quarn::IntfId intfId);

  // Hands every port back. Merely dropping the machine leaves the port entries as they are.
  void doPrepareToDie();

  // As `doPrepareToDie`, but for the ports that the machine that replaces this one has taken
  // over: they keep what it wrote.
  void doHandOverTo(MstiStatusSm const* successor);

  struct KelMstiStatus : Kel::Reactor<MstiStatusSm, MstiStatus const> {
    void onMstiPortStatus(Kel::Name name) override { owner().handleMstiPortStatusSm(name); }
    void onMstiPortStatuskelImmediate() override { owner().handleMstiPortStatusSm(); }
    void onRebound() override { onMstiPortStatuskelImmediate(); }
  };

  struct KelTopoConfig : Kel::Reactor<MstiStatusSm, Bridging::Topology::TopoConfig> {
    void onTopoPortConfig(Quarn::IntfId intfId) override { owner().handleTopoPortStatusSm(intfId); }
    void onTopoPortConfigkelImmediate() override { owner().handleTopoPortStatusSm(); }
    void onRebound() override { onTopoPortConfigkelImmediate(); }
  };

  struct KelSwitchIntfData : Kel::Reactor<MstiStatusSm, SwitchIntfData const> {
    void onSwitchportMode(Quarn::IntfId intfId) override { owner().handleSwitchportMode(intfId); }
    void onSwitchportModekelImmediate() override { owner().handleSwitchportMode(); }
    void onRebound() override { onSwitchportModekelImmediate(); }
  };

  KEL_READONLY(Kel::String8, name);  // The topology's.
  KEL_INPUT(KelMstiStatus, mstiStatus);
  KEL_INPUT(KelTopoConfig, topoConfig);
  KEL_INPUT(KelSwitchIntfData, switchIntfData);
  KEL_READONLY(bool, handleTrunkIntfs);  // True in an ordinary machine.
  KEL_CHILDREN(Kel::String8, MstiPortStatusSm, mstiPortStatusSm);
  KEL_READONLY(StpStatusSm*, stpStatusSm);

 private:
  bool isEligible(Quarn::IntfId const& intfId) const;

  // The topology's machine of the other kind, if it has one.
  Kel::Ptr<MstiStatusSm> partner() const;

  void doFollowPort(Kel::String8 const& intfName,
                    Kel::Ptr<MstiPortStatus const> const& mstiPortStatus,
                    Kel::Ptr<Bridging::Topology::TopoPortConfig> const& topoPortConfig);
  void doTearDownPort(Kel::String8 const& intfName);
  // `other` is the partner, which the caller has found already.
  void doTearDownPort(Kel::String8 const& intfName, MstiStatusSm const* other);
  // `other` is the partner, found once by the caller for all the ports that it retires.
  void doRetire(MstiPortStatusSm& portSm, MstiStatusSm const* other);
};

}  // namespace Stp::VellocAgent
