/*
 * Supplies the type definition of RuskStatus, whose attributes are declared in the header.
 */
#include "platform/agent-host/RuskStatus.h"

#include "platform/kel/Introspection.h"

namespace Rusk {

KEL_DEFINE_TYPE(RuskStatus);

}  // namespace Rusk
