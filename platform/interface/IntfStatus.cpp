/*
 * Defines the types of the three status classes and the three directories, one macro line for
 * each.
 */
#include "platform/interface/IntfStatus.h"

#include "platform/kel/Introspection.h"

namespace Interface {

KEL_DEFINE_TYPE(EthIntfStatus);
KEL_DEFINE_TYPE(EthPhyIntfStatus);
KEL_DEFINE_TYPE(EthLagIntfStatus);
KEL_DEFINE_TYPE(EthIntfStatusDir);
KEL_DEFINE_TYPE(AllIntfStatusDir);
KEL_DEFINE_TYPE(AllIntfStatusLocalDir);

}  // namespace Interface
