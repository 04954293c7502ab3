/*
 * Defines the type of Root, which adds only its agent child to Kel::Entity.
 */
#include "agent/Root.h"

#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(Root);

}  // namespace Stp::VellocAgent
