#include "platform/shared-table/Mount.h"

#include "platform/kel/KelType.h"

namespace KelCrum {

void Mount::handleInitialized() {
  if (entityMgr_) mounts_ = &entityMgr_->anchoredMounts();
}

bool Mount::doMount(Kel::String8 const& path, Kel::String8 const& typeName, MountInfo const& info) {
  if (!mounts_) return false;
  Kel::KelType const* const type = Kel::KelType::find(typeName.view());
  auto const entity = entityMgr_->database()->entity(path.view());
  if (!type || !entity || !entity->fwkType().isA(*type)) {
    doUnmount(path);
    return false;
  }
  mounts_->assign(path, {entity, info.mode});
  return true;
}

void Mount::doUnmount(Kel::String8 const& path) {
  if (mounts_) mounts_->take(path);
}

Kel::Ptr<Kel::Entity> Mount::getEntity(Kel::String8 const& path) const {
  return mounts_ ? mounts_->valueOf(path).entity : nullptr;
}

}  // namespace KelCrum
