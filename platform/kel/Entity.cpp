/*
 * An entity prints as its runtime type's name and its own in parentheses.
 */
#include "platform/kel/Entity.h"

#include "platform/kel/Introspection.h"

namespace Kel {

KEL_DEFINE_TYPE(Entity);
KEL_DEFINE_TYPE(Dir);

void Entity::print(std::ostream& out) const { out << fwkType().name() << '(' << name_ << ')'; }

}  // namespace Kel
