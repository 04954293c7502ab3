#pragma once

#include "platform/interface/IntfStatus.h"
#include "platform/kel/Clock.h"
#include "platform/kel/StateMachine.h"
#include "platform/stp/Config.h"

namespace Stp::VellocAgent {

// Lowers an aggregation's path cost once its speed has risen and settled. It never raises the cost,
// so a member link that flaps does not move the tree. Its creator writes the first cost.
class LagIntfSm : public Kel::StateMachine {
 public:
  KEL_TYPE(LagIntfSm, Kel::StateMachine);
  KEL_BUILT_FROM(name, speedUpdateTimer, intfStatus, portConfig);

  static constexpr Kel::Seconds speedUpdateDelay = 0.2;

  LagIntfSm(Kel::String8 name, Kel::Ptr<Kel::Clock const> clock,
            Kel::Ptr<Interface::EthLagIntfStatus const> intfStatus,
            Kel::Ptr<PortConfig> portConfig);

  void handleSpeedChange();
  void handleSpeedUpdateTimer();
  void handleInitialized();

  using KelSpeedUpdateTimer = Kel::Timer<&LagIntfSm::handleSpeedUpdateTimer>;

  struct KelIntfStatus : Kel::Reactor<LagIntfSm, Interface::EthLagIntfStatus const> {
    void onSpeed() override { owner().handleSpeedChange(); }
    void onFirstBound() override {}
    void onRebound() override { onSpeed(); }
  };

  KEL_READONLY(Kel::String8, name);
  KEL_INPUT(KelSpeedUpdateTimer, speedUpdateTimer);
  KEL_INPUT(KelIntfStatus, intfStatus);
  KEL_READONLY(Kel::Ptr<PortConfig>, portConfig);
  KEL_PLAIN(U64, maxSpeed);  // The highest speed acted on, in Mb/s.
};

}  // namespace Stp::VellocAgent
