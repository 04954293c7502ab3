/*
 * Checks the tree of entities in a database and the mounting of its paths through an entity
 * manager. The fixture is itself the mounter that is told of completions: it collects the reported
 * statuses, and the tests compare them with what the manager then finds. A group reports after it
 * has been closed and the manager has been asked to complete its mounts, in that order.
 */
#include <gmock/gmock.h>

#include "platform/bridging/Config.h"
#include "platform/database/EntityManager.h"

namespace {

using Ovra::MountStatus;
using testing::ElementsAre;
using testing::IsEmpty;

struct DatabaseTest : testing::Test, Ovra::Mounter {
  void doMountsComplete(MountStatus status, Kel::Ptr<Ovra::EntityManager> const&) override {
    completions.push_back(status);
  }

  // Runs one group through the whole sequence and returns its status. The last step is what brings
  // the report, so without it completions could be empty and back() would have nothing to return.
  MountStatus mount(std::initializer_list<Ovra::Mount> mounts) {
    auto const group = manager->getMountGroup(this);
    for (Ovra::Mount const& mount : mounts) group->doMount(mount);
    group->doClose();
    manager->doCompleteMounts();
    return completions.back();
  }

  // Declared before config and manager, whose initializers use it.
  Kel::Ptr<Ovra::Database> database = Kel::make<Ovra::Database>();
  Kel::Ptr<Kel::Entity> config = database->entityIs("bridging/config", Bridging::Config::kelType());
  Kel::Ptr<Ovra::EntityManager> manager = Kel::make<Ovra::EntityManager>(database);
  std::vector<MountStatus> completions;
};

TEST_F(DatabaseTest, AnEntityIsCreatedOnceWithTheDirectoriesAboveIt) {
  EXPECT_TRUE(Kel::dynamicCast<Bridging::Config>(config));
  EXPECT_EQ(config->name(), "config");
  EXPECT_EQ(database->entity("bridging"), config->parent());
  // For a path that exists, the existing entity comes back even though another type is asked for.
  EXPECT_EQ(database->entityIs("bridging/config", Kel::Dir::kelType()), config);
  EXPECT_FALSE(database->entity("bridging/status"));
  EXPECT_FALSE(database->entity("bridging/config/below"));
  // The config is no directory, so nothing can be created below it.
  EXPECT_THROW(database->entityIs("bridging/config/below", Kel::Dir::kelType()),
               Kel::UnsupportedException);
}

TEST_F(DatabaseTest, SpareSlashesNameTheSameEntity) {
  for (char const* path : {"/bridging/config", "bridging//config", "bridging/config/"}) {
    EXPECT_EQ(database->entityIs(path, Bridging::Config::kelType()), config) << path;
  }
  EXPECT_EQ(database->entity("bridging/config"), config);
  EXPECT_EQ(database->entityIs("other/", Bridging::Config::kelType())->name(), "other");
}

TEST_F(DatabaseTest, AGroupCompletesOnceAndOnlyAfterItIsClosed) {
  auto const group = manager->getMountGroup(this);
  group->doMount({"bridging/config", "Bridging::Config", "r"});
  // The group is still open here, so this call must not complete it; nor does closing it complete
  // it without another call.
  manager->doCompleteMounts();
  group->doClose();
  EXPECT_THAT(completions, IsEmpty());
  EXPECT_FALSE(manager->getEntity("bridging/config"));

  manager->doCompleteMounts();
  manager->doCompleteMounts();
  EXPECT_THAT(completions, ElementsAre(MountStatus::complete));
  EXPECT_EQ(manager->getEntity("bridging/config"), config);
}

TEST_F(DatabaseTest, WhatAMountCreatesOutlivesTheAgent) {
  Ovra::Mount const creating{Cell::path("own", 0), "Bridging::Config", "wc"};
  EXPECT_EQ(mount({creating}), MountStatus::complete);
  // A plain pointer, which does not keep the entity alive: that it is found again is owed to the
  // database.
  Kel::Entity const* const created = manager->getEntity("cell/1/own").get();
  manager = Kel::make<Ovra::EntityManager>(database);
  EXPECT_EQ(mount({creating}), MountStatus::complete);
  EXPECT_EQ(manager->getEntity("cell/1/own"), created);
}

TEST_F(DatabaseTest, AMountThatFailsLeavesItsGroupIncompleteAndTheOthersMounted) {
  // Takes the reports of the failures provoked here.
  Kel::ExceptionSink const quiet([](std::exception const&) {});
  // In turn: nothing to read at the path, an unknown type, an existing entity of another type, and
  // a parent that is no directory.
  Ovra::Mount const failing[] = {
      {"missing", "Bridging::Config", "r"},
      {"missing", "No::SuchType", "wc"},
      {"bridging", "Bridging::Config", "wc"},
      {"bridging/config/below", "Bridging::Config", "wc"},
  };
  for (Ovra::Mount const& failure : failing) {
    SCOPED_TRACE(Kel::concat(failure.path, ' ', failure.typeName));
    // A new manager for each failure, so that the good mount is not left over from the round
    // before.
    manager = Kel::make<Ovra::EntityManager>(database);
    EXPECT_EQ(mount({failure, {"bridging/config", "Kel::Entity", "r"}}), MountStatus::incomplete);
    EXPECT_EQ(manager->getEntity("bridging/config"), config);
    EXPECT_FALSE(database->entity("missing"));
  }
}

}  // namespace
