#pragma once

#include "platform/kel/Entity.h"
#include "platform/net/IntfId.h"

namespace Quarn {

// Base of the entities that are keyed by an interface and named after it.
class IntfEntity : public Kel::Entity {
 public:
  KEL_TYPE(IntfEntity, Kel::Entity);
  KEL_BUILT_FROM(intfId);

  explicit IntfEntity(IntfId const& intfId) : Entity(intfId.stringValue()) {}

  IntfId intfId() const { return IntfId(name()); }
  KEL_DERIVED(intfId);

  IntfId fwkKey() const { return intfId(); }
};

}  // namespace Quarn
