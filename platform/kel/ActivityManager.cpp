/*
 * Runs the event loop of the process: a pass fires the due timers, calls back for readable files
 * and delivers queued notifications, and then the loop moves on to the next deadline. In real mode
 * it sleeps until then; in simulated mode it sets its own clock forward instead. File watchers
 * register with the one manager that `activityManager` returns.
 */
#include "platform/kel/ActivityManager.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <system_error>

#include "platform/kel/NotificationQueue.h"

namespace Kel {
namespace {

// Sums of decimal fractions miss each other by less than this.
constexpr Seconds roundingError = 1e-7;

Seconds systemTime() {
  return std::chrono::duration<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int checked(int result, char const* call) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), call);
  return result;
}

}  // namespace

FileWatcher::FileWatcher(int file, std::function<void()> onReadable) : file_(file) {
  epoll_event event{.events = EPOLLIN, .data = {.fd = file}};
  // Comes before the callback is stored, so that nothing is left behind if it throws. A second
  // watcher for the same file fails here, as epoll refuses duplicates.
  checked(epoll_ctl(activityManager()->epoll_, EPOLL_CTL_ADD, file, &event), "epoll_ctl");
  activityManager()->watchedFiles_[file] = std::move(onReadable);
}

FileWatcher::~FileWatcher() {
  epoll_ctl(activityManager()->epoll_, EPOLL_CTL_DEL, file_, nullptr);
  activityManager()->watchedFiles_.erase(file_);
}

ActivityManager::ActivityManager()
    : clock_(make<Clock>()), epoll_(checked(epoll_create1(EPOLL_CLOEXEC), "epoll_create1")) {}

ActivityManager::~ActivityManager() { close(epoll_); }

// `time_` is the time itself in simulated mode, and otherwise an offset to the steady clock.
Seconds ActivityManager::now() const { return simulated_ ? time_ : time_ + systemTime(); }

void ActivityManager::isSimulatedIs(bool simulated) {
  // Read before the mode changes, so that time runs on without a jump: leaving simulation at 50
  // with the steady clock at 1000 stores -950, and `now()` still gives 50.
  Seconds const time = now();
  simulated_ = simulated;
  time_ = simulated ? time : time - systemTime();
}

void ActivityManager::runFor(Seconds duration) {
  Seconds const end = now() + duration;
  for (runPass(); simulated_ || now() < end; runPass()) {
    if (!simulated_) {
      waitUntil(std::min(nextWork(), end));
      continue;
    }
    // Time advances by at least `simulatedPassTime`, so notifications that keep queuing others
    // cannot hold it still.
    Seconds const next = std::max(nextWork(), time_ + simulatedPassTime);
    // A deadline of 0.1 + 0.2 comes out just above an end of 0.3 and still runs. Time may then
    // stand slightly past the end, and the `max` below keeps it from going back.
    if (next > end + roundingError) {
      time_ = std::max(time_, end);
      return;
    }
    time_ = next;
  }
}

// The timers come first, so that no deadline that the pass sets can fire during it.
void ActivityManager::runPass() {
  clock_->fireDue(now());
  if (!watchedFiles_.empty()) {
    std::array<epoll_event, 64> events{};
    int const count = epoll_wait(epoll_, events.data(), events.size(), 0);
    for (int i = 0; i < count; ++i) {
      auto const watched = watchedFiles_.find(events[i].data.fd);
      // The callback may destroy its own watcher, which erases the map entry; the copy keeps the
      // running function alive. The lookup skips files whose watcher an earlier callback has
      // destroyed.
      if (watched != watchedFiles_.end()) guarded(std::function(watched->second));
    }
  }
  NotificationQueue::instance().deliver();
}

Seconds ActivityManager::nextWork() const {
  // Queued notifications count as due now, so the loop does not sleep on them.
  return NotificationQueue::instance().empty() ? clock_->nextDeadline() : now();
}

// Waits on the epoll file itself, because `epoll_wait` counts only whole milliseconds.
void ActivityManager::waitUntil(Seconds time) const {
  // The cap keeps a far-off deadline within the range of `time_t`; waking early costs only a pass,
  // as `runFor` then works out the wait anew.
  Seconds const wait = std::min(time - now(), 3600.0);
  if (wait <= 0) return;
  timespec const timeout{.tv_sec = static_cast<time_t>(wait),
                         .tv_nsec = static_cast<long>((wait - std::floor(wait)) * 1e9)};
  pollfd readable{.fd = epoll_, .events = POLLIN, .revents = 0};
  ppoll(&readable, 1, &timeout, nullptr);
}

ActivityManager* activityManager() {
  // Created on first use, so static objects in other sources can already call this during
  // start-up.
  static ActivityManager manager;
  return &manager;
}

ActivityManagerConfig* ActivityFacility::activityManagerConfig() {
  static ActivityManagerConfig config;
  return &config;
}

}  // namespace Kel
