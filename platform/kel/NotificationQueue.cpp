#include "platform/kel/NotificationQueue.h"

namespace Kel {

NotificationQueue& NotificationQueue::instance() {
  static NotificationQueue queue;
  return queue;
}

void NotificationQueue::add(Pending pending, Notifier::Operation onAll) {
  for (Pending& earlier : waiting_) {
    if (earlier.notifiee != pending.notifiee || earlier.id != pending.id) continue;
    if (earlier.key != pending.key) earlier.call = onAll;
    return;
  }
  pending.notifiee->hasPending_ = true;
  waiting_.push_back(std::move(pending));
}

void NotificationQueue::drop(NotifieeBase& notifiee) {
  auto const isFor = [&](Pending const& pending) { return pending.notifiee == &notifiee; };
  waiting_.remove_if(isFor);
  due_.remove_if(isFor);
  notifiee.hasPending_ = false;
}

void NotificationQueue::deliver() {
  due_.splice(due_.end(), waiting_);
  while (!due_.empty()) {
    Pending const pending = std::move(due_.front());
    due_.pop_front();
    Notifier::run(pending.id, pending.notifiee, pending.notifiee, pending.call);
  }
}

}  // namespace Kel
