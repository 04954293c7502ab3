#pragma once

#include <vector>

#include "platform/database/Database.h"

namespace Ovra {

class EntityManager;

// A request for access to an entity. In the mode, "c" creates the entity if it is missing; the
// other letters are recorded and not enforced. A "*" in the path is left out.
struct Mount {
  bool operator==(Mount const&) const = default;

  Kel::String8 path;
  Kel::String8 typeName;
  Kel::String8 mode;
};

enum class MountStatus : U32 { complete, incomplete };
KEL_ENUM_NAMES(MountStatus, complete, incomplete);

// Is told when its mount group is complete. Must outlive the group's completion.
class Mounter {
 public:
  virtual void doMountsComplete(MountStatus status, Kel::Ptr<EntityManager> const& em) = 0;

 protected:
  ~Mounter() = default;
};

// Mounts that complete together, once the group is closed.
class MountGroup : public Kel::PtrInterface {
 public:
  explicit MountGroup(Mounter* mounter) : mounter_(mounter) {}

  void doMount(Mount mount);
  void doClose() { closed_ = true; }

 private:
  friend class EntityManager;

  Mounter* mounter_;
  std::vector<Mount> mounts_;
  bool closed_ = false;
};

// A mount that was made outside the mount groups, through `KelCrum::Mount`.
struct AnchoredMount {
  bool operator==(AnchoredMount const&) const = default;

  Kel::Ptr<Kel::Entity> entity;
  U32 mode = 0;
};

// One agent's view of the database: the entities that it has mounted.
class EntityManager : public Kel::PtrInterface {
 public:
  explicit EntityManager(Kel::Ptr<Database> database) : database_(std::move(database)) {}

  Kel::Ptr<Database> const& database() const { return database_; }

  Kel::Ptr<MountGroup> getMountGroup(Mounter* mounter);

  // Carries out the closed groups and tells their mounters. The agent's host calls it.
  void doCompleteMounts();

  // The mounts that were carried out, in the order they were declared.
  std::vector<Mount> const& mounts() const { return mounts_; }

  // None if nothing is mounted there.
  Kel::Ptr<Kel::Entity> getEntity(Kel::String8 const& path) const { return mounted_.valueOf(path); }

  // By path. They are kept here only so that they end with the agent, and are no part of its view.
  Kel::HashMap<Kel::String8, AnchoredMount>& anchoredMounts() const { return anchoredMounts_; }

 private:
  bool doMount(Mount const& mount);

  Kel::Ptr<Database> database_;
  std::vector<Kel::Ptr<MountGroup>> openGroups_;
  std::vector<Mount> mounts_;
  Kel::HashMap<Kel::String8, Kel::Ptr<Kel::Entity>> mounted_;
  mutable Kel::HashMap<Kel::String8, AnchoredMount> anchoredMounts_;
};

}  // namespace Ovra
