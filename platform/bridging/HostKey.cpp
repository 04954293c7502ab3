/*
 * Turns a host key into text and back; both directions put the VLAN number first, then a comma and
 * the address.
 */
#include "platform/bridging/HostKey.h"

#include "platform/kel/Text.h"

namespace Bridging {

HostKey HostKey::fromText(std::string_view text) {
  auto const fields = Kel::splitFields(text, 2, "VLAN,ADDRESS");
  return {Kel::valueFromStrep<U16>(fields[0]), Quarn::EthAddr::fromText(fields[1])};
}

std::ostream& operator<<(std::ostream& out, HostKey const& key) {
  return out << key.vlanId << ',' << key.addr;
}

}  // namespace Bridging
