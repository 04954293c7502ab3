#include "platform/kel/Trace.h"

#include <iostream>
#include <map>

namespace Kel {

std::ostream* coverageStream_ = nullptr;

namespace {

std::map<std::string, TraceFacility>& facilities() {
  static std::map<std::string, TraceFacility> byName;
  return byName;
}

}  // namespace

TraceFacility& TraceFacility::named(std::string_view name) {
  return facilities().try_emplace(std::string(name), name).first->second;
}

void TraceFacility::levelEnabledIs(int level, bool enabled) {
  enabledLevels_ = enabled ? enabledLevels_ | 1U << level : enabledLevels_ & ~(1U << level);
  updateReached();
}

void TraceFacility::updateReached() {
  reachedLevels_ = coverageStream_ ? ~U32{0} : on_ ? enabledLevels_ : 0;
}

void coverageStreamIs(std::ostream* stream) {
  coverageStream_ = stream;
  for (auto& [name, facility] : facilities()) facility.updateReached();
}

TraceHandle::TraceHandle(std::string_view name, bool enableAllLevels)
    : facility_(&TraceFacility::named(name)) {
  if (!enableAllLevels) return;
  for (int level = 0; level < TraceFacility::levels; ++level) {
    facility_->levelEnabledIs(level, true);
  }
}

void traceHelper(TraceFacility const& facility, std::string_view text, int level, bool enabled,
                 char const* file, int line, char const* function) {
  if (coverageStream_) *coverageStream_ << file << ':' << line << ' ' << text << '\n';
  if (!enabled || TraceSink::offer({facility.name(), level, file, line, function, text})) return;
  std::cerr << concat("trace ", level, ' ', file, ':', line, ' ', text, '\n');
}

}  // namespace Kel
