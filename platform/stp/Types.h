#pragma once

// The value types of the spanning-tree library.

#include "platform/kel/Ranged.h"
#include "platform/kel/String.h"

namespace Stp {

// The spanning-tree mode.
enum Version : S32 { none_ = -1, stp_ = 0, rstp_ = 2, mstp_ = 3, backup_ = 100, rapidPvstp_ = 101 };
KEL_ENUM_NAMES(Version, none_, stp_, rstp_, mstp_, backup_, rapidPvstp_);

// A port's state as the protocol engine reports it.
enum class PortState : U32 { discarding = 0, learning = 1, forwarding = 2 };
KEL_ENUM_NAMES(PortState, discarding, learning, forwarding);

enum class StpPortMode : U32 { unknown = 0, access = 1, trunk = 2 };
KEL_ENUM_NAMES(StpPortMode, unknown, access, trunk);

using InstanceId = U16;
using PathCost = U32;

// 0 until the port has been given its number.
class PortNumber : public Kel::Ranged<PortNumber, 0, 4095> {
 public:
  static constexpr std::string_view rangeError =
      "PortNumber::value < PortNumber::min or > PortNumber::max not allowed";
  using Ranged::Ranged;
};

// An MST region. As text: REGION,REVISION,VLANS with the VLAN list in hexadecimal.
struct MstConfigSpec {
  static MstConfigSpec fromText(std::string_view text);
  bool operator==(MstConfigSpec const&) const = default;

  Kel::String8 regionId;
  U16 configRevision = 0;
  Kel::String8 vlanList;  // Records of two big-endian 16-bit numbers: a VLAN and its instance.
};

std::ostream& operator<<(std::ostream& out, MstConfigSpec const& spec);

}  // namespace Stp
