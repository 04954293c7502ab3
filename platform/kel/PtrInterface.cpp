#include "platform/kel/PtrInterface.h"

#include "platform/kel/Introspection.h"

namespace Kel {

KelType const& PtrInterface::kelType() {
  static KelType const type(typeid(PtrInterface), nullptr);
  return type;
}

String8 PtrInterface::attributeString(AttributeId id) const {
  for (KelAttr const& attribute : fwkType().attributes) {
    if (attribute.id == id) return attribute.name;
  }
  return {};
}

void PtrInterface::print(std::ostream& out) const { out << fwkType().name(); }

void PtrInterface::destroy() noexcept {
  references_ = uncounted;
  tearDown();
  delete this;
}

std::ostream& operator<<(std::ostream& out, PtrInterface const* object) {
  if (!object) return out << "None";
  object->print(out);
  return out;
}

std::string valueToStrepOfRawPtr(PtrInterface const* object) {
  return object ? concat(object, " at ", static_cast<void const*>(object)) : concat(object);
}

}  // namespace Kel
