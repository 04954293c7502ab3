/*
 * Converts a switchport mode with its native VLAN to and from text, and supplies the type
 * definitions of the bridging entities.
 */
#include "platform/bridging/Config.h"

#include "platform/kel/Introspection.h"

namespace Bridging {

KEL_DEFINE_TYPE(SwitchIntfConfig);
KEL_DEFINE_TYPE(VlanConfig);
KEL_DEFINE_TYPE(Config);

SwitchportModeAndNativeVlan SwitchportModeAndNativeVlan::fromText(std::string_view text) {
  auto const fields = Kel::splitFields(text, 2, "MODE,VLAN");
  return {Kel::valueFromStrep<SwitchportMode>(fields[0]), VlanIdOrNone::fromText(fields[1])};
}

// Writes the fields in the order in which fromText reads them, so the two must change together.
std::ostream& operator<<(std::ostream& out, SwitchportModeAndNativeVlan const& value) {
  return out << value.switchportMode << ',' << value.nativeVlan;
}

}  // namespace Bridging
