#pragma once

#include "platform/kel/Model.h"

namespace Stp::VellocAgent {

// A set of strings, as a plain value. A string is a member while it is present with true.
class StringSet {
 public:
  KEL_VALUE_TYPE(StringSet);

  KEL_PLAIN_MAP(Kel::String8, bool, string);

  // The text form shows no content, so only the empty set can be read from it.
  static StringSet fromText(std::string_view text);

  bool operator==(StringSet const& other) const;
};

// Always "None".
Kel::String8 valueToStrep(StringSet const& set);
std::ostream& operator<<(std::ostream& out, StringSet const& set);

}  // namespace Stp::VellocAgent
