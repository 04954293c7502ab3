/*
 * Holds only the type definition of Status; its constructors and attribute stand in the header.
 */
#include "platform/stp/TopologyStatus.h"

#include "platform/kel/Introspection.h"

namespace Stp::Topology {

KEL_DEFINE_TYPE(Status);

}  // namespace Stp::Topology
