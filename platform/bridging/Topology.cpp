/*
 * Defines the types of the six entity classes that the header declares, one macro line for each.
 */
#include "platform/bridging/Topology.h"

#include "platform/kel/Introspection.h"

namespace Bridging::Topology {

KEL_DEFINE_TYPE(TopoPortConfig);
KEL_DEFINE_TYPE(TopoConfig);
KEL_DEFINE_TYPE(Config);
KEL_DEFINE_TYPE(TopoPortStatus);
KEL_DEFINE_TYPE(TopoStatus);
KEL_DEFINE_TYPE(Status);

}  // namespace Bridging::Topology
