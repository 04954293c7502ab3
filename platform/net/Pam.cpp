#include "platform/net/Pam.h"

#include "platform/kel/Introspection.h"

namespace Quarn {

KEL_DEFINE_TYPE(Pam);

}  // namespace Quarn
