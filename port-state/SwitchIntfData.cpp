/*
 * Supplies the out-of-class type definition for the SwitchIntfData notifier.
 */
#include "port-state/SwitchIntfData.h"

#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(SwitchIntfData);

}  // namespace Stp::VellocAgent
