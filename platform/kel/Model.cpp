#include "platform/kel/Model.h"

#include "platform/kel/KelType.h"

namespace Kel::Model {

void throwNullParameter(KelType const& type, std::string_view attribute) {
  throwRangeException(concat("null _", attribute, " parameter to mutator for ", type.fullName(),
                             "::", attribute, " not allowed\""));
}

}  // namespace Kel::Model
