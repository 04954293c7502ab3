/*
 * Supplies the type definition for the KEL_TYPE declaration in CAgent.
 */
#include "platform/agent-host/CAgent.h"

#include "platform/kel/Introspection.h"

namespace AgentBase {

KEL_DEFINE_TYPE(CAgent);

}  // namespace AgentBase
