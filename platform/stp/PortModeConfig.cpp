#include "platform/stp/PortModeConfig.h"

#include "platform/kel/Introspection.h"

namespace Stp {

KEL_DEFINE_TYPE(PortModeConfig);

}  // namespace Stp
