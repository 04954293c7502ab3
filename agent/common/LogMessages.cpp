/*
 * Defines the log messages as global handles for other code to log through. The %s fields are
 * filled by position, so the arguments of a log call must match the format in number and order,
 * and a changed format means changing its callers.
 */
#include "agent/common/LogMessages.h"

namespace Stp::VellocAgent {

Kel::LogHandle SPANTREE_MODE_CHANGE({
    .name = "SPANTREE_MODE_CHANGE",
    .severity = Kel::LogSeverity::informational,
    .format = "Spanning tree mode is now %s.",
    .explanation = "The spanning tree operating mode has changed.",
    .recommendedAction = Kel::NoActionRequired,
});

// The format has no field, so it is logged without arguments.
Kel::LogHandle SPANTREE_DISABLED({
    .name = "SPANTREE_DISABLED",
    .severity = Kel::LogSeverity::informational,
    .format = "Spanning tree is disabled.",
    .explanation = "The spanning tree protocol is disabled.  All ports are forwarding.",
    .recommendedAction = Kel::NoActionRequired,
});

// Takes the VLAN, the limit and the excess, in that order. The last is a difference, not a total:
// with a limit of 64 and 70 configured VLANs it is 6.
Kel::LogHandle SPANTREE_TOPOLOGY_LIMIT_EXCEEDED({
    .name = "SPANTREE_TOPOLOGY_LIMIT_EXCEEDED",
    .severity = Kel::LogSeverity::warning,
    .format = "No topology created for VLAN %s. The maximum number of supported topologies is %s. "
              "The number of configured VLANs is %s more than the number of allowed topologies",
    .explanation = "Maximum allowed spanning tree topologies exceeded. "
                   "All traffic on this VLAN will be discarded.",
    .recommendedAction = "Remove some active vlans to go within the maximum limit supported.",
});

// Counterpart of SPANTREE_TOPOLOGY_LIMIT_EXCEEDED, for a VLAN that went without a topology and now
// has one.
Kel::LogHandle SPANTREE_TOPOLOGY_ASSIGNED({
    .name = "SPANTREE_TOPOLOGY_ASSIGNED",
    .severity = Kel::LogSeverity::informational,
    .format = "A spanning tree topology has been assigned to VLAN %s",
    .explanation = "A VLAN that previously had no assigned topology due to maximum limit exceeded "
                   "has now been assigned one.",
    .recommendedAction = Kel::NoActionRequired,
});

// The secondary VLAN comes first and its primary second: 20 and 10 give "VLAN 20 is not on the
// same topology as its primary VLAN 10."
Kel::LogHandle SPANTREE_TOPOLOGY_MISMATCH({
    .name = "SPANTREE_TOPOLOGY_MISMATCH",
    .severity = Kel::LogSeverity::warning,
    .format = "VLAN %s is not on the same topology as its primary VLAN %s.",
    .explanation = "A primary VLAN and its secondary VLANs must be on the same topology. "
                   "Spanning tree is disabled on any secondary VLAN that does not share a topology "
                   "with its primary VLAN.",
    .recommendedAction = "Assign the primary and secondary VLANs to the same topology.",
});

}  // namespace Stp::VellocAgent
