#include "platform/private-vlan/LibState.h"

#include "platform/kel/Introspection.h"

namespace PrivateVlanLib {

KEL_DEFINE_TYPE(PrimaryVlan);
KEL_DEFINE_TYPE(LibState);

}  // namespace PrivateVlanLib
