#pragma once

#include "platform/kel/Log.h"

namespace Stp::VellocAgent {

// What the agent tells operators. Each is followed by the arguments that `Kel::log` takes for it.
extern Kel::LogHandle SPANTREE_MODE_CHANGE;              // mode
extern Kel::LogHandle SPANTREE_DISABLED;                 // none
extern Kel::LogHandle SPANTREE_TOPOLOGY_LIMIT_EXCEEDED;  // VLAN, maximum, VLANs waiting
extern Kel::LogHandle SPANTREE_TOPOLOGY_ASSIGNED;        // VLAN
extern Kel::LogHandle SPANTREE_TOPOLOGY_MISMATCH;        // secondary VLAN, primary VLAN

}  // namespace Stp::VellocAgent
