#include "platform/stp/Names.h"

#include <charconv>

namespace Stp {
namespace {

constexpr std::string_view mstiPrefix = "Msti";
constexpr InstanceId maxInstanceId = 4094;

}  // namespace

Kel::String8 instanceIdToMstiName(InstanceId instanceId) {
  return std::string(mstiPrefix) + std::to_string(instanceId);
}

InstanceId mstiNameToInstanceId(Kel::String8 const& name) {
  if (!name.view().starts_with(mstiPrefix)) return 0;
  std::string_view const digits = name.view().substr(mstiPrefix.size());
  char const* const end = digits.data() + digits.size();
  InstanceId id = 0;
  bool const isNumber = std::from_chars(digits.data(), end, id).ptr == end;
  return isNumber && !digits.starts_with('0') && id <= maxInstanceId ? id : 0;
}

Kel::String8 pvstInstanceName(Kel::Ptr<Bridging::VlanConfig const> const& vlanConfig) {
  return std::string("Vl").append(vlanConfig->name().view());
}

bool isMstiInstanceName(Kel::String8 const& name, bool cistCounts) {
  return mstiNameToInstanceId(name) != 0 || (cistCounts && name == "Cist");
}

bool isAnyMstiInstanceName(Kel::String8 const& name) { return isMstiInstanceName(name, true); }

bool isStpInstanceName(Kel::String8 const& name) { return isAnyMstiInstanceName(name); }

Kel::String8 instanceNameToStpiName(Kel::String8 const& name) {
  return isStpInstanceName(name) ? "Common" : name;
}

}  // namespace Stp
