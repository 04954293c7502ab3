/*
 * Gives a value made of strings and flags its comparison and a fixed text form that carries no
 * content.
 */
#include "agent/common/StringSet.h"

#include "platform/kel/Introspection.h"

namespace Stp::VellocAgent {

KEL_DEFINE_TYPE(StringSet);

StringSet StringSet::fromText(std::string_view text) {
  if (text != "None") {
    Kel::throwRangeException(Kel::concat("cannot read string from \"", text, '"'));
  }
  return {};
}

// Compares entries, not membership: a string present with false differs from one that is absent.
// The size check catches entries that only the other has.
bool StringSet::operator==(StringSet const& other) const {
  for (auto const& [text, flag] : string()) {
    if (!other.string().contains(text) || other.string(text) != flag) return false;
  }
  return string().size() == other.string().size();
}

Kel::String8 valueToStrep(StringSet const&) { return "None"; }

std::ostream& operator<<(std::ostream& out, StringSet const& set) {
  return out << valueToStrep(set);
}

}  // namespace Stp::VellocAgent
