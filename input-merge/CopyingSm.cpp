#include "input-merge/CopyingSm.h"

#include "input-merge/InputMstiPortConfigSm.h"
#include "input-merge/InputPortConfigSm.h"
#include "input-merge/InputStpiPortConfigSm.h"
#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(InputPortConfigSm);
KEL_DEFINE_TYPE(InputStpiPortConfigSm);
KEL_DEFINE_TYPE(InputMstiPortConfigSm);

}  // namespace Stp::VellocAgent
