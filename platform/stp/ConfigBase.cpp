#include "platform/stp/ConfigBase.h"

#include "platform/kel/Introspection.h"

namespace Stp {

KEL_DEFINE_TYPE(PortConfigBase);
KEL_DEFINE_TYPE(StpiPortConfigBase);
KEL_DEFINE_TYPE(MstiPortConfigBase);
KEL_DEFINE_TYPE(MstiConfigBase);
KEL_DEFINE_TYPE(BackupIntfConfig);
KEL_DEFINE_TYPE(ConfigBase);

}  // namespace Stp
