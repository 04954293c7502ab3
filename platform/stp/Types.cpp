/*
 * Reads an MST region from its text form and writes it back. Both directions use the same field
 * order and hexadecimal VLAN list, so they have to change together.
 */
#include "platform/stp/Types.h"

#include "platform/net/Hex.h"

namespace Stp {

MstConfigSpec MstConfigSpec::fromText(std::string_view text) {
  auto const fields = Kel::splitFields(text, 3, "REGION,REVISION,VLANS");
  auto const vlanList = Quarn::bytesFromHex(fields[2]);
  // No value means that the third field is not hexadecimal; the error quotes that field alone.
  if (!vlanList) {
    Kel::throwRangeException(Kel::concat("expected hexadecimal bytes, not \"", fields[2], '"'));
  }
  return {fields[0], Kel::valueFromStrep<U16>(fields[1]), *vlanList};
}

std::ostream& operator<<(std::ostream& out, MstConfigSpec const& spec) {
  return out << spec.regionId << ',' << spec.configRevision << ','
             << Quarn::hexFromBytes(spec.vlanList.view());
}

}  // namespace Stp
