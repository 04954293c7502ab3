#include "platform/net/IntfEntity.h"

#include "platform/kel/Introspection.h"

namespace Quarn {

KEL_DEFINE_TYPE(IntfEntity);

}  // namespace Quarn
