#pragma once

#include "platform/database/EntityManager.h"

namespace KelCrum {

struct MountInfo {
  static constexpr U32 keyNotifiedReader = 1;
  static constexpr U32 passiveReader = 3;

  U32 mode = 0;  // Recorded and not enforced.
};

// Mounts shared-memory tables, at once and outside any mount group. The mounts belong to the entity
// manager, so one `Mount` can release what another has mounted.
class Mount {
 public:
  explicit Mount(Kel::Ptr<Ovra::EntityManager const> entityMgr)
      : entityMgr_(std::move(entityMgr)) {}

  // Until this has run, and without an entity manager, nothing can be mounted or found.
  void handleInitialized();

  // False, and nothing is mounted, unless an entity of that type is at the path.
  bool doMount(Kel::String8 const& path, Kel::String8 const& typeName, MountInfo const& info);
  void doUnmount(Kel::String8 const& path);

  // None if nothing is mounted there.
  Kel::Ptr<Kel::Entity> getEntity(Kel::String8 const& path) const;

 private:
  Kel::Ptr<Ovra::EntityManager const> entityMgr_;
  Kel::HashMap<Kel::String8, Ovra::AnchoredMount>* mounts_ = nullptr;
};

}  // namespace KelCrum
