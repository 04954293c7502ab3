#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/kel/Sink.h"

namespace Kel {

class Exception : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// A value, or its text, does not fit its type.
class RangeException : public Exception {
 public:
  using Exception::Exception;
};

// A child was asked for again with other construction values.
class NameInUseException : public Exception {
 public:
  using Exception::Exception;
};

// The generic interface was asked for something that the type does not have or allow.
class UnsupportedException : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] void throwRangeException(std::string_view text);
[[noreturn]] void throwNameInUseException(std::string_view attribute, std::string_view given,
                                          std::string_view current);

using ExceptionSink = Sink<std::exception>;

// Reports an exception that ends here, so that the work around it can go on.
void reportException(std::exception const& exception);

// Runs `work` and hands whatever it raises to `report`.
template <class Work, class Report>
void guarded(Work const& work, Report const& report) {
  try {
    work();
  } catch (std::exception const& exception) {
    report(exception);
  } catch (...) {
    report(Exception("unknown exception"));
  }
}

template <class Work>
void guarded(Work const& work) {
  guarded(work, reportException);
}

[[noreturn]] void assertionFailed(char const* condition, char const* file, int line);

}  // namespace Kel

// For the program's own invariants, in every build. Never for outside input.
#define KEL_ASSERT(condition) \
  ((condition) ? void() : ::Kel::assertionFailed(#condition, __FILE__, __LINE__))
