#pragma once

#include "platform/kel/Ptr.h"

namespace Kel {

// A state machine, or a part of one: an input, a timer, a mirror, its children. Parts are members
// that attach themselves when they are built, so their owner knows them in declaration order and
// passes its notification switch, its deletion mark and its teardown on in that order.
class Component : public PtrInterface {
 public:
  bool hasNotificationActive() const { return active_; }
  void hasNotificationActiveIs(bool active) override;

  // A marked reactor drops every notification. The mark does not reach child machines.
  bool isMarkedForDeletion() const { return marked_; }
  virtual void kelDoZombieReactors(bool marked);

  // Keeps a component alive while one of its handlers runs, and with it the object that it serves.
  // A member lives with its owner, so a timer in a mirror's reactor holds reactor and machine.
  class Hold {
   public:
    explicit Hold(Component* component)
        : component_(nearestCounted(component)),
          owner_(component_ ? nearestCounted(component_->owner_) : nullptr) {}

   private:
    static Component* nearestCounted(Component* component) {
      while (component && !component->isCounted()) component = component->owner_;
      return component;
    }

    Ptr<Component> component_;
    Ptr<Component> owner_;
  };

 protected:
  Component* ownerComponent() const { return owner_; }

  // Makes this the owner's last part. Parts live exactly as long as their owner; a part has no
  // parts of its own, and an owner is no part.
  void attachTo(Component* owner);

  // For a component that serves an owner without being one of its members.
  void ownerIs(Component* owner);

  // Whether notifications wait for the loop instead of arriving inside the setter.
  bool isQueued() const { return queued_; }
  virtual void isQueuedIs(bool queued);

  void tearDown() override;

 private:
  template <class, class>
  friend class Mirror;
  friend class NotifieeBase;
  friend class Notifier;
  friend class NotificationQueue;
  friend class StateMachine;

  // Flags, and a notifiee's or a machine's state, packed into what the reference count leaves of
  // its word: there is a notifiee for every watch, and many watches.
  bool active_ : 1 = true;
  bool marked_ : 1 = false;
  bool queued_ : 1 = false;
  bool registered_ : 1 = false;   // Of a notifiee.
  bool hasPending_ : 1 = false;   // Of a notifiee.
  bool initialized_ : 1 = false;  // Of a machine.
  bool hasActivity_ : 1 = false;  // Of a machine.
  bool isPart_ : 1 = false;
  AttributeId attributeLimit_ = 0;  // Of a notifiee.
  Component* owner_ = nullptr;
  // An owner's first part, or a part's next sibling: no component is both part and owner, so one
  // word serves, and a watch, which is neither, carries no more than it needs.
  Component* link_ = nullptr;

  Component* firstPart() const { return isPart_ ? nullptr : link_; }
};

}  // namespace Kel
