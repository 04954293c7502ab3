#pragma once

#include "platform/kel/Model.h"

namespace Kel {

// A named object, owned by its parent.
class Entity : public Notifier {
 public:
  KEL_TYPE(Entity, Notifier);
  KEL_BUILT_FROM(name);
  KEL_READONLY(Name, name);

  explicit Entity(Name name) : name_(std::move(name)) {}

  // The key in the parent's collection. A subclass that is not keyed by name has its own.
  Name const& fwkKey() const { return name_; }

  // None once the entity has been removed from its parent, or the parent has gone.
  Entity* parent() const { return parent_; }
  void parentIs(Entity* parent) { parent_ = parent; }

  void disown() override { parentIs(nullptr); }
  void print(std::ostream& out) const override;

 private:
  Entity* parent_ = nullptr;
};

// A directory of entities of any type.
class Dir : public Entity {
 public:
  KEL_TYPE(Dir, Entity);
  using Entity::Entity;

  KEL_ENTITIES(Name, Entity, entityPtr, onEntityPtr);
};

}  // namespace Kel
