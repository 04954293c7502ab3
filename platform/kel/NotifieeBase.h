#pragma once

#include <exception>

#include "platform/kel/Component.h"

namespace Kel {

class Notifier;

// Watches one notifier, which it keeps alive. It is registered while it has a notifier, is switched
// on and is not marked for deletion; it unregisters when it is destroyed. Every notifying attribute
// of the watched type adds its `on` operation to this base: see `NotifieeOf`.
class NotifieeBase : public Component {
 public:
  ~NotifieeBase() override;

  bool isRegisteredNotifiee() const { return registered_; }
  void isRegisteredNotifieeIs(bool registered);

  void hasNotificationActiveIs(bool active) override;
  void kelDoZombieReactors(bool marked) override;

  // The notifiee has moved from one notifier to another and should catch up with it.
  virtual void onRebound() {}

  // The notifiee watched nothing and has been given a notifier. Not run by an input's constructor.
  virtual void onFirstBound() { onRebound(); }

  // The notifiee is being dropped from its mirror because its entry has gone. Not run at teardown.
  virtual void onDropped() {}

  // A single-valued attribute changed whose own operation is not overridden.
  virtual void onAttribute(AttributeId /*id*/) {}

  virtual void onZeroReferences() {}

  // One of this notifiee's operations raised the exception. Reports it, unless overridden.
  virtual void onNotificationException(AttributeId id, std::exception const& exception);

 protected:
  PtrInterface* notifierBase() const { return notifier_.base(); }

  // Moves to the notifier, or to none, and runs nothing. The notifiee has operations only for the
  // attributes below `attributeLimit`: the notifier may be of a subclass that has more.
  void bind(Ptr<Notifier const> notifier, AttributeId attributeLimit);

  // As `bind`, and then lets the notifiee catch up.
  void rebind(Ptr<Notifier const> notifier, AttributeId attributeLimit);

  // Enters or leaves the notifier's list.
  virtual void link();
  virtual void unlink();

 private:
  friend class Notifier;
  friend class NotificationQueue;

  void updateRegistration();

  Ptr<Notifier const> notifier_;
  NotifieeBase* next_ = nullptr;
  NotifieeBase* previous_ = nullptr;  // The first notifiee's is the last.
};

}  // namespace Kel
