#include "topology-config/PrivateVlanData.h"

#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(TopologyMapping);
KEL_DEFINE_TYPE(PrivateVlanData);

}  // namespace Stp::VellocAgent
