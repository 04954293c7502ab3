#pragma once

#include <functional>
#include <map>
#include <optional>

#include "platform/kel/Clock.h"

namespace Kel {

// Runs its callback on every pass of the loop while the file has data to read. The file must stay
// open for as long as the watcher lives; the callback may destroy the watcher.
class FileWatcher {
 public:
  FileWatcher(int file, std::function<void()> onReadable);
  FileWatcher(FileWatcher const&) = delete;
  FileWatcher& operator=(FileWatcher const&) = delete;
  ~FileWatcher();

 private:
  int file_;
};

// The process's one loop. A pass serves the timers that are due, the readable files and the queued
// notifications; an exception in any of them is reported and the pass goes on.
class ActivityManager {
 public:
  // The least that a simulated pass takes, so that a retry without delay cannot stop the clock.
  static constexpr Seconds simulatedPassTime = 1e-5;

  ActivityManager();
  ActivityManager(ActivityManager const&) = delete;
  ActivityManager& operator=(ActivityManager const&) = delete;
  ~ActivityManager();

  Ptr<Clock const> clock() const { return clock_; }
  Seconds now() const;

  // Simulated time stands still but for `runFor` and `simulatedTimeInc`. It is the default.
  // Switching never turns the clock back.
  void isSimulatedIs(bool simulated);

  // Lets simulated time pass without running anything, as a slow handler would.
  void simulatedTimeInc(Seconds duration) { time_ += duration; }

  // Runs the loop for that long, and for one pass at least. Not from inside a pass.
  void runFor(Seconds duration);

 private:
  friend class FileWatcher;

  void runPass();
  Seconds nextWork() const;
  void waitUntil(Seconds time) const;

  Ptr<Clock> clock_;
  int epoll_;
  std::map<int, std::function<void()>> watchedFiles_;
  bool simulated_ = true;
  Seconds time_ = 0;  // The simulated time, or what real time adds to the system's clock.
};

ActivityManager* activityManager();

inline Seconds now() { return activityManager()->now(); }

// What an agent asks of the loop. Epoll is the only mechanism there is, so asking changes nothing.
class ActivityManagerConfig {
 public:
  bool useEpoll() const { return useEpoll_; }
  void useEpollIs(bool useEpoll) { useEpoll_ = useEpoll; }

 private:
  bool useEpoll_ = false;
};

namespace ActivityFacility {
ActivityManagerConfig* activityManagerConfig();
}

}  // namespace Kel
