/*
 * Builds topology names from a prefix and a VLAN, and reads the VLAN back out of such a name.
 */
#include "Stp/VellocNaming.h"

#include <cctype>
#include <charconv>

namespace Stp {

Kel::String8 const cistInstanceName = "Cist";
Kel::String8 const pvstInstanceNamePrefix = "Vl";
Kel::String8 const noStpInstanceName = "NoStp";
Kel::String8 const backupInstanceNamePrefix = "Bkup";

// With the prefix "Vl", both "Vl 12" and "Vl12x" give 12, since text after the digits is ignored,
// while "Vlan" gives none.
Bridging::VlanIdOrNone findVlanId(Kel::String8 const& name, Kel::String8 const& prefix) {
  if (!name.startsWith(prefix)) return {};
  std::string_view rest = name.view().substr(prefix.view().size());
  while (!rest.empty() && std::isspace(static_cast<U8>(rest.front()))) rest.remove_prefix(1);
  // std::from_chars accepts no plus sign, so it is skipped here.
  if (rest.starts_with('+')) rest.remove_prefix(1);

  U16 number = 0;  // Stays 0 if there are no digits, or too many.
  std::from_chars(rest.data(), rest.data() + rest.size(), number);
  return Bridging::VlanIdOrNone(Bridging::VlanId::isValid(number) ? number : 0);
}

Kel::String8 backupInstanceName(Bridging::VlanId vlanId) {
  return std::string(backupInstanceNamePrefix.view()) + std::to_string(vlanId.value());
}

}  // namespace Stp
