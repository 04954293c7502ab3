/*
 * Collects mount requests in groups, carries out a group in one go once it is closed, and tells
 * its mounter whether every entity was there with the right type. A mount that is not satisfied
 * makes its group incomplete but does not keep the others from being tried.
 */
#include "platform/database/EntityManager.h"

#include "platform/kel/KelType.h"

namespace Ovra {

void MountGroup::doMount(Mount mount) {
  KEL_ASSERT(!closed_);
  mounts_.push_back(std::move(mount));
}

Kel::Ptr<MountGroup> EntityManager::getMountGroup(Mounter* mounter) {
  return openGroups_.emplace_back(Kel::make<MountGroup>(mounter));
}

void EntityManager::doCompleteMounts() {
  // The member list is emptied first, so a mounter that asks for another group while it is being
  // told does not disturb this loop.
  for (auto const& group : std::exchange(openGroups_, {})) {
    if (!group->closed_) {
      openGroups_.push_back(group);
      continue;
    }
    MountStatus status = MountStatus::complete;
    for (Mount const& mount : group->mounts_) {
      if (!doMount(mount)) status = MountStatus::incomplete;
    }
    group->mounter_->doMountsComplete(status, this);
  }
}

// False unless an entity of the requested type is there.
bool EntityManager::doMount(Mount const& mount) {
  mounts_.push_back(mount);
  std::string path(mount.path.view());
  std::erase(path, '*');
  Kel::KelType const* const type = Kel::KelType::find(mount.typeName.view());
  if (type && mount.mode.view().find('c') != std::string_view::npos) {
    Kel::guarded([&] { database_->entityIs(path, *type); });
  }
  // Looked up afresh, since the path may still lead nowhere or to an entity of another type; the
  // result is recorded in either case.
  auto const entity = database_->entity(path);
  mounted_.assign(path, entity);
  return type && entity && entity->fwkType().isA(*type);
}

}  // namespace Ovra
