/*
 * Limits how many messages a key may log per interval, and fills texts into a format. `okToLog`
 * does the counting; `log` itself checks no limit.
 */
#include "platform/kel/Log.h"

#include <iostream>

#include "platform/kel/ActivityManager.h"

namespace Kel {

bool LogHandle::okToLog(U32 key) {
  Seconds const time = now();
  if (time >= nextSweep_) forgetOldWindows(time);
  Window window = windows_.valueOf(key);
  // A window runs from its first message and later ones do not extend it: begun at 100 with an
  // interval of 60, it gives way at 160.
  if (window.messages == 0 || time >= window.start + definition_.rateLimitInterval) {
    window = {.start = time, .messages = 0};
  }
  if (window.messages == messagesPerInterval) return false;
  ++window.messages;
  windows_.assign(key, window);
  return true;
}

void LogHandle::forgetOldWindows(Seconds time) {
  for (auto const& [key, window] : windows_) {
    if (time >= window.start + definition_.rateLimitInterval) windows_.take(key);
  }
  nextSweep_ = time + definition_.rateLimitInterval;
}

void LogHandle::log(std::span<std::string const> texts) const {
  std::string line;
  std::string_view rest = definition_.format;
  for (std::string const& text : texts) {
    std::size_t const hole = rest.find("%s");
    // Surplus texts are dropped and surplus holes stay: "a %s b %s" with the single text "x" gives
    // "a x b %s".
    if (hole == std::string_view::npos) break;
    line.append(rest.substr(0, hole)).append(text);
    rest.remove_prefix(hole + 2);
  }
  line.append(rest);
  if (!LogSink::offer({definition_, line})) {
    std::cerr << "log " << definition_.name << ' ' << line << '\n';
  }
}

}  // namespace Kel
