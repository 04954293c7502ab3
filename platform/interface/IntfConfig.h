/*
 * Models interface configuration as a directory keyed by interface; an entry adds no attribute of
 * its own, so its presence is what counts.
 */
#pragma once

#include "platform/net/IntfEntity.h"

namespace Interface {

class IntfConfig : public Quarn::IntfEntity {
 public:
  KEL_TYPE(IntfConfig, Quarn::IntfEntity);
  using IntfEntity::IntfEntity;
};

// Every interface that exists.
class AllIntfConfigDir : public Kel::Entity {
 public:
  KEL_TYPE(AllIntfConfigDir, Kel::Entity);
  using Entity::Entity;

  KEL_ENTITIES(Quarn::IntfId, IntfConfig, intfConfig, onIntfConfig);
};

}  // namespace Interface
