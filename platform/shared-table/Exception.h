#pragma once

// What the shared-memory tables raise.

#include <string_view>

#include "platform/kel/Exception.h"

namespace Lumo {

class Exception : public Kel::Exception {
 public:
  using Kel::Exception::Exception;

  std::string_view msg() const { return what(); }
};

// The reader should hand the message to the table's `corruptionDetected`.
class CorruptionDetectedException : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace Lumo
