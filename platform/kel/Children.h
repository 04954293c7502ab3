#pragma once

#include "platform/kel/Component.h"
#include "platform/kel/OwnedMap.h"

namespace Kel {

// A machine's children by key. They follow its notification switch and go at its teardown.
template <class Key, class T>
class Children final : public Component, public OwnedMap<Key, T> {
 public:
  // An owner that is no machine has no switch to pass on.
  explicit Children(PtrInterface*) {}
  explicit Children(Component* owner) { attachTo(owner); }

  void hasNotificationActiveIs(bool active) override {
    for (auto const& [key, child] : this->map()) child.base()->hasNotificationActiveIs(active);
  }

 private:
  void tearDown() override {
    for (auto const& [key, child] : this->map()) this->take(key);
  }

  KEL_PART_LINK
};

// A single owned object, treated as `Children` treats each of its own.
template <class T>
class Child final : public Component {
 public:
  explicit Child(PtrInterface*) {}
  explicit Child(Component* owner) { attachTo(owner); }
  ~Child() override { take(); }

  Ptr<T> const& get() const { return child_; }

  // Keeps the child if it was built from the same values. Otherwise builds a new one while the old
  // one still works, and only then releases that.
  template <class Owner, class... Args>
  Ptr<T> obtain(Owner* owner, Args const&... args) {
    if (child_ && Model::isBuiltFrom(*child_, args...)) return child_;
    Ptr<T> const old = std::exchange(child_, Model::makeChild<T>(owner, args...));
    if constexpr (std::is_base_of_v<Entity, T>) {
      if (old) old->disown();
    }
    return child_;
  }

  Ptr<T> take() {
    Ptr<T> child = std::exchange(child_, nullptr);
    if (child) child.base()->disown();
    return child;
  }

  void hasNotificationActiveIs(bool active) override {
    if (child_) child_.base()->hasNotificationActiveIs(active);
  }

 private:
  void tearDown() override { take(); }

  Ptr<T> child_;

  KEL_PART_LINK
};

}  // namespace Kel
