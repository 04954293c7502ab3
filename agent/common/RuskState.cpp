/*
 * Registers the flags entity with the framework and adds no behaviour.
 */
#include "agent/common/RuskState.h"

#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(RuskState);

}  // namespace Stp::VellocAgent
