/*
 * Supplies the type definitions of the three boot-stage entities.
 */
#include "platform/agent-host/Stage.h"

#include "platform/kel/Introspection.h"

namespace Stage {

KEL_DEFINE_TYPE(AgentConfig);
KEL_DEFINE_TYPE(ProgressDir);
KEL_DEFINE_TYPE(Status);

}  // namespace Stage
