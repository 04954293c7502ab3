#include "platform/stp/Status.h"

#include "platform/kel/Introspection.h"

namespace Stp {

KEL_DEFINE_TYPE(MstiPortStatus);
KEL_DEFINE_TYPE(MstiStatus);
KEL_DEFINE_TYPE(StpiStatus);
KEL_DEFINE_TYPE(StableCounterSyncer);
KEL_DEFINE_TYPE(BackupIntfStatus);
KEL_DEFINE_TYPE(VlanMembership);
KEL_DEFINE_TYPE(Status);

}  // namespace Stp
