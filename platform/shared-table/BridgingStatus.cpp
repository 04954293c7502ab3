#include "platform/shared-table/BridgingStatus.h"

#include "platform/kel/Introspection.h"

namespace Crum::Bridging {

KEL_DEFINE_TYPE(Status);

void Status::crumFdbStatusIs(HostKey key, CrumFdbStatus const& entry) {
  if (crumFdbStatus_.assign(key, entry.intf)) crumFdbStatusNotify(key);
}

void Status::crumFdbStatusDel(HostKey key) {
  if (crumFdbStatus_.remove(key)) crumFdbStatusNotify(key);
}

}  // namespace Crum::Bridging
