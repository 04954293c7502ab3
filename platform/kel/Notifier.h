#pragma once

#include <functional>
#include <string>

#include "platform/kel/Exception.h"
#include "platform/kel/NotifieeBase.h"
#include "platform/kel/Text.h"

namespace Kel {

// An object whose changes can be watched.
//
// A notification goes, in the order of registration, to the notifiees that were registered when it
// began and still are when their turn comes. It allocates nothing, and any notifiee, or the
// notifier, may be released during it. An exception is reported to the notifiee that raised it, and
// the others are still called.
class Notifier : public PtrInterface {
 public:
  using Operation = void (NotifieeBase::*)();
  template <class Key>
  using KeyedOperation = void (NotifieeBase::*)(Key);

  // Counts the changes of all attributes.
  U32 changeCount() const { return changeCount_; }
  bool hasNotifiees() const { return first_ != nullptr; }

  // Passes `onZeroReferences` to every notifiee.
  void zeroReferencesIs(bool) { deliver(0, &NotifieeBase::onZeroReferences); }

 protected:
  void notify(AttributeId id, Operation on) {
    ++changeCount_;
    if (first_) deliver(id, on);
  }

  // `onAll` stands in when several keys wait in a notifiee's queue.
  template <class Key>
  void notify(AttributeId id, KeyedOperation<Key> on, Operation onAll, Key const& key) {
    ++changeCount_;
    if (first_) deliver(id, on, onAll, key);
  }

  // A collection changed as a whole. Never queued.
  void notifyAll(AttributeId id, Operation onImmediate, Operation onAll);

 private:
  friend class NotifieeBase;
  friend class NotificationQueue;

  // One notification under way. Passes nest, and a notifiee that leaves tells all of them.
  struct Pass {
    Pass(NotifieeBase* first, NotifieeBase* last)
        : next(first), last(last), outer(std::exchange(innermost, this)) {}
    Pass(Pass const&) = delete;
    ~Pass() { innermost = outer; }

    static Pass* innermost;
    NotifieeBase* current = nullptr;
    NotifieeBase* next;
    NotifieeBase* last;
    Pass* outer;
  };

  template <class Call>
  static void run(AttributeId id, NotifieeBase* first, NotifieeBase* last, Call const& call) {
    Ptr<Notifier const> const notifier = first->notifier_;
    for (Pass pass(first, last); pass.next;) {
      NotifieeBase* const notifiee = pass.current = pass.next;
      pass.next = notifiee == pass.last ? nullptr : notifiee->next_;
      if (id >= notifiee->attributeLimit_) continue;
      Component::Hold const hold(notifiee);
      guarded([&] { call(*notifiee); },
              [&](std::exception const& exception) { report(pass.current, id, exception); });
    }
  }

  template <class Key>
  void deliver(AttributeId id, KeyedOperation<Key> on, Operation onAll, Key const& key) {
    run(id, first_, first_->previous_, [&](NotifieeBase& notifiee) {
      if (!notifiee.isQueued()) [[likely]] {
        (notifiee.*on)(key);
        return;
      }
      enqueue(notifiee, id, valueToString(key), onAll,
              [on, key](NotifieeBase& later) { (later.*on)(key); });
    });
  }
  void deliver(AttributeId id, Operation on);

  static void enqueue(NotifieeBase& notifiee, AttributeId id, std::string key, Operation onAll,
                      std::function<void(NotifieeBase&)> call);
  static void report(NotifieeBase* notifiee, AttributeId id, std::exception const& exception);

  void add(NotifieeBase* notifiee) const;
  void remove(NotifieeBase* notifiee) const;

  U32 changeCount_ = 0;
  mutable NotifieeBase* first_ = nullptr;
};

}  // namespace Kel
