/*
 * Defines the types of the three directories that the header declares.
 */
#include "platform/interface/PacketAccess.h"

#include "platform/kel/Introspection.h"

namespace Interface {

KEL_DEFINE_TYPE(DeviceIntfStatusDir);
KEL_DEFINE_TYPE(PamDesiredIntfDir);
KEL_DEFINE_TYPE(EthDevPamCollection);

}  // namespace Interface
