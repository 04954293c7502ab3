#pragma once

// The path cost of a link, from its speed.

#include "platform/interface/IntfStatus.h"
#include "platform/stp/Types.h"

namespace Stp::VellocAgent {

// For a link of unknown speed: that of 10 Gb/s.
inline constexpr PathCost defaultPathCost = 2000;

PathCost speedToCost(Interface::EthSpeed speed);

// The cost of the fastest Ethernet speed that is not above this one.
PathCost speedToCost(U64 megabitsPerSecond);

// Makes an aggregation win over a single link of the same speed.
constexpr U32 lagCostPreference() { return 1; }

inline PathCost lagCost(U64 megabitsPerSecond) {
  return speedToCost(megabitsPerSecond) - lagCostPreference();
}

// For a kind of interface that the agent does not know: by its attribute "lagSpeed" if it has one
// that is not zero, otherwise by its attribute "speed".
PathCost costByIntrospection(Interface::EthIntfStatus const& status);

}  // namespace Stp::VellocAgent
