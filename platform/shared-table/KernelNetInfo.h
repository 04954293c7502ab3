#pragma once

#include "platform/kel/Entity.h"
#include "platform/net/NamespaceName.h"

namespace KernelNetInfo {

// The kernel's view of one network namespace. It is empty here: there is only the namespace of the
// process, and a device is named like its interface.
class Status : public Kel::Entity {
 public:
  KEL_TYPE(Status, Kel::Entity);
  using Entity::Entity;

  static Kel::String8 path(Quarn::NamespaceName const& name);
};

}  // namespace KernelNetInfo
