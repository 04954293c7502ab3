#include "platform/shared-table/KernelNetInfo.h"

#include "platform/kel/Introspection.h"

namespace KernelNetInfo {

KEL_DEFINE_TYPE(Status);

Kel::String8 Status::path(Quarn::NamespaceName const& name) {
  return Kel::concat("kni/ns/", name, "/status");
}

}  // namespace KernelNetInfo
