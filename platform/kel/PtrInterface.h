#pragma once

#include <iosfwd>
#include <string>

#include "platform/kel/Pool.h"
#include "platform/kel/Position.h"
#include "platform/kel/String.h"
#include "platform/kel/Types.h"

namespace Kel {

class KelType;

// Base of every runtime object. One that comes from `Kel::make` lives as long as a `Ptr` holds it.
// Any other (a member, a local) is never deleted by a `Ptr`, and must outlive those that hold it.
// Like the whole runtime, the count is for one thread.
class PtrInterface : public Model::Origin {
 public:
  PtrInterface() = default;
  PtrInterface(PtrInterface const&) = delete;
  PtrInterface& operator=(PtrInterface const&) = delete;
  virtual ~PtrInterface() = default;

  static void* operator new(std::size_t size) { return Pool::instance().allocate(size); }
  static void operator delete(void* block, std::size_t size) {
    Pool::instance().release(block, size);
  }

  static KelType const& kelType();
  virtual KelType const& fwkType() const { return kelType(); }

  // The attribute's name; empty if the type has no such attribute.
  String8 attributeString(AttributeId id) const;

  // The notification switch, for objects that react to others.
  virtual void hasNotificationActiveIs(bool /*active*/) {}

  // The object's owner has let it go, though others may still hold it.
  virtual void disown() { hasNotificationActiveIs(false); }

  // Writes the text form that traces show.
  virtual void print(std::ostream& out) const;

  bool isCounted() const { return references_ < uncounted; }

 protected:
  // Runs when the last reference has gone, while the object is still whole.
  virtual void tearDown() {}

 private:
  template <class>
  friend class Ptr;

  // Added to the count during construction and destruction, when no `Ptr` may delete the object.
  static constexpr U32 uncounted = 1U << 31;

  void destroy() noexcept;

  U32 references_ = uncounted;
};

// "None" for no object.
std::ostream& operator<<(std::ostream& out, PtrInterface const* object);

// A text form that tells apart two objects of one name.
std::string valueToStrepOfRawPtr(PtrInterface const* object);

}  // namespace Kel
