/*
 * Defines the types of the interface configuration and its directory.
 */
#include "platform/interface/IntfConfig.h"

#include "platform/kel/Introspection.h"

namespace Interface {

KEL_DEFINE_TYPE(IntfConfig);
KEL_DEFINE_TYPE(AllIntfConfigDir);

}  // namespace Interface
