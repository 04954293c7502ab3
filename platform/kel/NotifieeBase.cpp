#include "platform/kel/NotifieeBase.h"

#include "platform/kel/NotificationQueue.h"
#include "platform/kel/Notifier.h"

namespace Kel {

NotifieeBase::~NotifieeBase() { isRegisteredNotifieeIs(false); }

void NotifieeBase::isRegisteredNotifieeIs(bool registered) {
  if (registered == registered_ || !notifier_) return;
  registered_ = registered;
  if (registered) {
    link();
    return;
  }
  unlink();
  if (hasPending_) NotificationQueue::instance().drop(*this);
}

void NotifieeBase::hasNotificationActiveIs(bool active) {
  if (active == hasNotificationActive()) return;
  Component::hasNotificationActiveIs(active);
  updateRegistration();
}

void NotifieeBase::kelDoZombieReactors(bool marked) {
  if (marked == isMarkedForDeletion()) return;
  Component::kelDoZombieReactors(marked);
  updateRegistration();
}

void NotifieeBase::onNotificationException(AttributeId, std::exception const& exception) {
  reportException(exception);
}

void NotifieeBase::bind(Ptr<Notifier const> notifier, AttributeId attributeLimit) {
  isRegisteredNotifieeIs(false);
  attributeLimit_ = attributeLimit;
  std::swap(notifier_, notifier);
  updateRegistration();
}

void NotifieeBase::rebind(Ptr<Notifier const> notifier, AttributeId attributeLimit) {
  if (notifier == notifier_) return;
  bool const isFirst = !notifier_;
  bind(std::move(notifier), attributeLimit);
  if (!notifier_ || isMarkedForDeletion()) return;
  Hold const hold(this);
  isFirst ? onFirstBound() : onRebound();
}

void NotifieeBase::link() { notifier_->add(this); }

void NotifieeBase::unlink() { notifier_->remove(this); }

void NotifieeBase::updateRegistration() {
  isRegisteredNotifieeIs(hasNotificationActive() && !isMarkedForDeletion());
}

}  // namespace Kel
