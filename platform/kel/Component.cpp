/*
 * Hands a component's flags and teardown down to its parts. These form a list linked through the
 * parts themselves, and each part passes the call on to its own.
 */
#include "platform/kel/Component.h"

#include "platform/kel/Exception.h"

namespace Kel {

void Component::hasNotificationActiveIs(bool active) {
  if (active == active_) return;
  active_ = active;
  for (Component* part = firstPart(); part; part = *part->nextPartLink()) {
    part->hasNotificationActiveIs(active);
  }
}

void Component::kelDoZombieReactors(bool marked) {
  if (marked == marked_) return;
  marked_ = marked;
  for (Component* part = firstPart(); part; part = *part->nextPartLink()) {
    part->kelDoZombieReactors(marked);
  }
}

void Component::isQueuedIs(bool queued) {
  queued_ = queued;
  for (Component* part = firstPart(); part; part = *part->nextPartLink()) part->isQueuedIs(queued);
}

void Component::tearDown() {
  // The whole tree is marked before any part is torn down, so reactors drop what the teardown of
  // the others would notify.
  kelDoZombieReactors(true);
  for (Component* part = firstPart(); part; part = *part->nextPartLink()) part->tearDown();
}

void Component::attachTo(Component* owner) {
  Component** link = owner->firstPartLink();
  // Both ends must have a place for the link: an owner its first, a part its next. Walking to the
  // end keeps the order of attachment.
  KEL_ASSERT(link && nextPartLink());
  owner_ = owner;
  queued_ = owner->queued_;
  while (*link) link = (*link)->nextPartLink();
  *link = this;
}

// A component's parts share its flags, so a flag that is already the owner's needs no pass.
void Component::ownerIs(Component* owner) {
  owner_ = owner;
  if (queued_ != owner->queued_) isQueuedIs(owner->queued_);
  if (active_ != owner->active_) hasNotificationActiveIs(owner->active_);
  if (marked_ != owner->marked_) kelDoZombieReactors(owner->marked_);
}

}  // namespace Kel
