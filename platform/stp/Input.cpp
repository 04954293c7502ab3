#include "platform/stp/Input.h"

#include "platform/kel/Introspection.h"

namespace Stp::Input {

KEL_DEFINE_TYPE(PortConfig);
KEL_DEFINE_TYPE(StpiPortConfig);
KEL_DEFINE_TYPE(MstiPortConfig);
KEL_DEFINE_TYPE(MstiConfig);
KEL_DEFINE_TYPE(StpiConfig);
KEL_DEFINE_TYPE(Config);
KEL_DEFINE_TYPE(ExternalConfig);
KEL_DEFINE_TYPE(ConfigReq);

}  // namespace Stp::Input
