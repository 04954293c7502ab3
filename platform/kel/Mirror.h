#pragma once

#include "platform/kel/HashMap.h"
#include "platform/kel/Reactor.h"

namespace Kel {

// One reactor `R` per entry of a watched collection. A new reactor runs `onFirstBound`, one whose
// entry was replaced `onRebound`, one whose entry has gone `onDropped`.
template <class Key, class R>
class Mirror final : public Component {
 public:
  using Watched = typename R::Watched;
  using Reactors = HashMap<Key, Ptr<R>>;

  explicit Mirror(Component* owner) { attachTo(owner); }

  Reactors const& reactors() const { return reactors_; }

  Watched* watched(Key const& key) const {
    Ptr<R> const* const reactor = reactors_.find(key);
    return reactor ? (*reactor)->notifier() : nullptr;
  }

  // Follows the key's entry; none drops the key's reactor.
  void reconcile(Key const& key, Ptr<Watched> const& entry) {
    if (!entry) {
      drop(key);
      return;
    }
    Ptr<R> reactor = reactors_.valueOf(key);
    if (!reactor) {
      reactor = make<R>();
      asComponent(reactor).ownerIs(ownerComponent());
      reactors_.insert(key, reactor);
    }
    reactor->notifierIs(entry);
  }

  // Follows every entry of the collection, then drops the reactors of keys that it lacks.
  template <class Collection>
  void reconcile(Collection const& collection) {
    for (auto const& [key, entry] : collection) reconcile(key, entry);
    for (auto const& [key, reactor] : reactors_) {
      if (!collection.contains(key)) drop(key);
    }
  }

  // Returns what the key's reactor watched.
  Ptr<Watched> drop(Key const& key) {
    Ptr<R> const reactor = reactors_.take(key).value_or(nullptr);
    if (!reactor) return nullptr;
    reactor->kelDoZombieReactors(true);
    reactor->onDropped();
    return reactor->notifier();
  }

  void hasNotificationActiveIs(bool active) override {
    for (auto const& [key, reactor] : reactors_) reactor->hasNotificationActiveIs(active);
  }

  void kelDoZombieReactors(bool marked) override {
    for (auto const& [key, reactor] : reactors_) reactor->kelDoZombieReactors(marked);
  }

 private:
  static Component& asComponent(Ptr<R> const& reactor) { return *reactor; }

  void isQueuedIs(bool queued) override {
    for (auto const& [key, reactor] : reactors_) asComponent(reactor).isQueuedIs(queued);
  }

  void tearDown() override { reactors_ = Reactors(); }

  KEL_PART_LINK

  Reactors reactors_;
};

}  // namespace Kel
