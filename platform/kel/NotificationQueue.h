#pragma once

#include <functional>
#include <list>
#include <string>

#include "platform/kel/Notifier.h"

namespace Kel {

// The notifications that wait for reactors with an activity; the loop delivers them. Changes of one
// attribute merge: one key comes back as the keyed operation, several as the whole collection's.
class NotificationQueue {
 public:
  struct Pending {
    NotifieeBase* notifiee;
    AttributeId id;
    std::string key;
    std::function<void(NotifieeBase&)> call;
  };

  static NotificationQueue& instance();

  bool empty() const { return waiting_.empty(); }
  void add(Pending pending, Notifier::Operation onAll);
  void drop(NotifieeBase& notifiee);

  // What is queued meanwhile waits for the next call.
  void deliver();

 private:
  std::list<Pending> waiting_;
  std::list<Pending> due_;
};

}  // namespace Kel
