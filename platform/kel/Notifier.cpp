#include "platform/kel/Notifier.h"

#include "platform/kel/NotificationQueue.h"

namespace Kel {

Notifier::Pass* Notifier::Pass::innermost = nullptr;

void Notifier::deliver(AttributeId id, Operation on) {
  if (!first_) return;
  run(id, first_, first_->previous_, [&](NotifieeBase& notifiee) {
    if (notifiee.isQueued()) [[unlikely]] {
      enqueue(notifiee, id, {}, on, on);
    } else {
      (notifiee.*on)();
    }
  });
}

void Notifier::notifyAll(AttributeId id, Operation onImmediate, Operation onAll) {
  Ptr<Notifier> const self = this;
  for (Operation const on : {onImmediate, onAll}) {
    if (first_) run(id, first_, first_->previous_, std::mem_fn(on));
  }
}

void Notifier::enqueue(NotifieeBase& notifiee, AttributeId id, std::string key, Operation onAll,
                       std::function<void(NotifieeBase&)> call) {
  NotificationQueue::instance().add({&notifiee, id, std::move(key), std::move(call)}, onAll);
}

// A notifiee that unregistered before it raised the exception may no longer exist.
void Notifier::report(NotifieeBase* notifiee, AttributeId id, std::exception const& exception) {
  if (!notifiee) return reportException(exception);
  guarded([&] { notifiee->onNotificationException(id, exception); });
}

void Notifier::add(NotifieeBase* notifiee) const {
  notifiee->next_ = nullptr;
  if (!first_) {
    first_ = notifiee->previous_ = notifiee;
    return;
  }
  notifiee->previous_ = std::exchange(first_->previous_, notifiee);
  notifiee->previous_->next_ = notifiee;
}

void Notifier::remove(NotifieeBase* notifiee) const {
  for (Pass* pass = Pass::innermost; pass; pass = pass->outer) {
    if (pass->current == notifiee) pass->current = nullptr;
    if (pass->next == notifiee) pass->next = pass->last == notifiee ? nullptr : notifiee->next_;
    if (pass->last == notifiee) pass->last = notifiee->previous_;
  }
  (notifiee->next_ ? notifiee->next_ : first_)->previous_ = notifiee->previous_;
  (notifiee == first_ ? first_ : notifiee->previous_->next_) = notifiee->next_;
}

}  // namespace Kel
