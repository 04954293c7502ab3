/*
 * Follows the speed of one aggregation and writes a new path cost to its port entry when the speed
 * passes the highest seen so far. Speed changes only arm a timer, and the decision is taken when
 * it expires, from the speed at that moment.
 */
#include "topology-status/LagIntfSm.h"

#include "agent/common/Trace.h"
#include "platform/kel/ActivityManager.h"
#include "platform/kel/Introspection.h"
#include "topology-status/PathCost.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(LagIntfSm,
                KEL_OPERATIONS(handleSpeedChange, handleSpeedUpdateTimer, handleInitialized));

LagIntfSm::LagIntfSm(Kel::String8 name, Kel::Ptr<Kel::Clock const> clock,
                     Kel::Ptr<Interface::EthLagIntfStatus const> intfStatus,
                     Kel::Ptr<PortConfig> portConfig)
    : name_(std::move(name)),
      speedUpdateTimer_(this, std::move(clock)),
      intfStatus_(this, std::move(intfStatus)),
      portConfig_(std::move(portConfig)) {
  handleInitialized();
}

void LagIntfSm::handleInitialized() {
  TRACE_ENTRY(" ", name(), " speed ", intfStatus()->speed());
  if (initialized()) return;
  maxSpeedIs(intfStatus()->speed());
  // Idle until the first speed change.
  speedUpdateTimer_.timeMinIs(Kel::endOfTime);
  initializedIs(true);
}

void LagIntfSm::handleSpeedChange() {
  TRACE_ENTRY(" ", name(), " speed ", intfStatus()->speed());
  if (!initialized()) return;
  // Each change pushes the deadline back, so a burst of member links joining leads to one update.
  speedUpdateTimer_.timeMinIs(Kel::now() + speedUpdateDelay);
}

void LagIntfSm::handleSpeedUpdateTimer() {
  TRACE_ENTRY(" ", name());
  if (!initialized()) return;
  U64 const speed = intfStatus()->speed();
  // With a maximum of 20,000, a drop to 10,000 and a return to 20,000 both end here. A rise to
  // 40,000 goes on and writes 500 - 1 = 499.
  if (speed <= maxSpeed()) {
    TRACE(7, __func__, " ignoring ", name(), " speed change from ", maxSpeed(), " to ", speed);
    return;
  }
  PathCost const cost = lagCost(speed);
  TRACE(3, __func__, " updating ", name(), " speed from ", maxSpeed(), " to ", speed,
        " with new cost ", cost);
  portConfig()->linkPathCostIs(cost);
  maxSpeedIs(speed);
  speedUpdateTimer_.timeMinIs(Kel::endOfTime);
}

}  // namespace Stp::VellocAgent
