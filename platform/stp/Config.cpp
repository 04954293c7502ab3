#include "platform/stp/Config.h"

#include "platform/kel/Introspection.h"

namespace Stp {

KEL_DEFINE_TYPE(PortConfig);
KEL_DEFINE_TYPE(MstiPortConfig);
KEL_DEFINE_TYPE(MstiConfig);
KEL_DEFINE_TYPE(StpiPortConfig);
KEL_DEFINE_TYPE(StpiConfig);
KEL_DEFINE_TYPE(Config);

}  // namespace Stp
