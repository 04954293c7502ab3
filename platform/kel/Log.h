#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/kel/HashMap.h"
#include "platform/kel/Sink.h"
#include "platform/kel/Text.h"

namespace Kel {

enum class LogSeverity : U8 { warning = 4, informational = 6 };

inline constexpr std::string_view NoActionRequired = "No action is required.";

// A named message for operators. Ten of them pass per key and interval; the rest are dropped.
class LogHandle {
 public:
  static constexpr U32 messagesPerInterval = 10;

  // The texts must outlive the handle; the format has one "%s" per argument.
  struct Definition {
    std::string_view name;
    LogSeverity severity;
    std::string_view format;
    std::string_view explanation;
    std::string_view recommendedAction;
    Seconds rateLimitInterval = 1.0;
  };

  explicit LogHandle(Definition const& definition) : definition_(definition) {}

  Definition const& definition() const { return definition_; }
  U32 idHash() const { return hashText(definition_.name); }

  // Counts a message against its key's limit.
  bool okToLog(U32 key);

  // Writes the message, whatever the limit.
  void log(std::span<std::string const> texts) const;

 private:
  struct Window {
    bool operator==(Window const&) const = default;

    Seconds start = 0;
    U32 messages = 0;
  };

  void forgetOldWindows(Seconds time);

  Definition definition_;
  HashMap<U32, Window> windows_;
  Seconds nextSweep_ = 0;
};

struct LogRecord {
  LogHandle::Definition const& message;
  std::string_view text;
};

using LogSink = Sink<LogRecord>;

// Logs the message unless it is over its rate limit. Every argument is part of the limit's key.
template <class... Args>
void log(LogHandle& handle, Args const&... args) {
  U32 const key = hashText(concat(concat(args, '\n')...));
  if (!handle.okToLog(handle.idHash() ^ key)) return;
  handle.log(std::array<std::string, sizeof...(Args)>{valueToString(args)...});
}

}  // namespace Kel
