/*
 * Builds the errors that have a fixed wording and gives exceptions that go no further a place to
 * end.
 */
#include "platform/kel/Exception.h"

#include <cstdlib>
#include <iostream>

#include "platform/kel/Text.h"

namespace Kel {

void throwRangeException(std::string_view text) { throw RangeException(std::string(text)); }

void throwNameInUseException(std::string_view attribute, std::string_view given,
                             std::string_view current) {
  throw NameInUseException(concat(
      "Reinstantiating the pointer interface where constructor parameter attribute _", attribute,
      " has a different value of ", given, " than the current value of ", current, " not allowed"));
}

void reportException(std::exception const& exception) {
  // Standard error is only the fallback, for when the sink does not accept the exception.
  if (!ExceptionSink::offer(exception)) std::cerr << "exception " << exception.what() << '\n';
}

void assertionFailed(char const* condition, char const* file, int line) {
  std::cerr << file << ':' << line << ": assertion failed: " << condition << '\n';
  // Aborts instead of throwing, so `guarded` cannot catch a broken invariant and let the loop go
  // on.
  std::abort();
}

}  // namespace Kel
