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

  // Makes this the owner's last part. Parts live exactly as long as their owner. A part keeps the
  // link to the next one (KEL_PART_LINK) and an owner the link to the first (KEL_OWNS_PARTS, which
  // a machine has): a watch, which is neither, carries no link at all.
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
  bool registered_ : 1 = false;     // Of a notifiee.
  bool hasPending_ : 1 = false;     // Of a notifiee.
  bool initialized_ : 1 = false;    // Of a machine.
  bool hasActivity_ : 1 = false;    // Of a machine.
  AttributeId attributeLimit_ = 0;  // Of a notifiee.
  Component* owner_ = nullptr;

  // Where the first part is kept, and where a part keeps the next one; none for what keeps none.
  virtual Component** firstPartLink() { return nullptr; }
  virtual Component** nextPartLink() { return nullptr; }

  Component* firstPart() {
    Component** const first = firstPartLink();
    return first ? *first : nullptr;
  }
};

}  // namespace Kel

// In a component that owns parts: where it keeps the first one. A machine has it already.
#define KEL_OWNS_PARTS                                                   \
 private:                                                                \
  ::Kel::Component* kelFirstPart_ = nullptr;                             \
  ::Kel::Component** firstPartLink() override { return &kelFirstPart_; } \
                                                                         \
 public:

// In a component that is a part: where it keeps the next part of its owner.
#define KEL_PART_LINK                                                  \
 private:                                                              \
  ::Kel::Component* kelNextPart_ = nullptr;                            \
  ::Kel::Component** nextPartLink() override { return &kelNextPart_; } \
                                                                       \
 public:

namespace Kel {}  // namespace Kel
