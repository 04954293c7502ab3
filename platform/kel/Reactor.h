#pragma once

#include <type_traits>

#include "platform/kel/Notifier.h"

namespace Kel {

// A notifiee with an `on` operation for every notifying attribute of `T`; each does nothing unless
// overridden. Known as `T::Notifiee`, or `T::NotifieeConst` for a read-only view.
template <class T>
class NotifieeOf : public Model::End<T>::Notifiee {
 public:
  using Watched = T;

  T* notifier() const { return static_cast<T*>(this->notifierBase()); }

  // Moves to another notifier and runs `onRebound` (or `onFirstBound`); none runs nothing.
  void notifierIs(Ptr<T> notifier) { this->rebind(std::move(notifier), attributeLimit); }

 protected:
  void bindQuietly(Ptr<T> notifier) { this->bind(std::move(notifier), attributeLimit); }

 private:
  static constexpr AttributeId attributeLimit = Model::attributeId(T::kelDepth + 1, 0);
};

// A notifiee that routes the changes of a `T` to the handlers of its owner:
//
//   struct KelIntfStatus : Kel::Reactor<LagIntfSm, Interface::EthLagIntfStatus const> {
//     void onSpeed() override { owner().handleSpeedChange(); }
//     void onRebound() override { onSpeed(); }
//   };
//
// The owner holds it as an input (KEL_INPUT), or one per entry in a mirror (KEL_MIRROR).
template <class Owner, class T>
class Reactor : public NotifieeOf<T> {
 protected:
  Owner& owner() const { return static_cast<Owner&>(*this->ownerComponent()); }
};

// A reactor as a member of its owner. Binding it in the constructor runs no handler.
template <class R>
class Input final : public R {
 public:
  explicit Input(Component* owner, Ptr<typename R::Watched> notifier = nullptr) {
    this->attachTo(owner);
    this->bindQuietly(std::move(notifier));
  }

  // Stops watching, and returns what was watched.
  Ptr<typename R::Watched> release() {
    Ptr<typename R::Watched> notifier = this->notifier();
    this->notifierIs(nullptr);
    return notifier;
  }

  KEL_PART_LINK
};

}  // namespace Kel
