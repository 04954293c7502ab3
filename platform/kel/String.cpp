#include "platform/kel/String.h"

#include <algorithm>
#include <ostream>

#include "platform/kel/Hash.h"

namespace Kel {

// Every string in use. Strings may be static objects of any library, so the table needs neither
// construction nor destruction: it frees its buckets along with the last string.
class String::Table {
 public:
  static Shared* acquire(std::string_view text) {
    if (size_ == bucketCount_) grow();
    U32 const hash = hashText(text);
    Shared*& first = bucket(hash);
    for (Shared* shared = first; shared; shared = shared->nextInBucket) {
      if (shared->hash == hash && shared->text == text) {
        ++shared->references;
        return shared;
      }
    }
    first = new Shared{
        {1, hash, std::min(bitReverse(hash), vacant_.reversedHash - 1)}, first, std::string(text)};
    ++size_;
    return first;
  }

  static void remove(Shared* shared) {
    Shared** link = &bucket(shared->hash);
    while (*link != shared) link = &(*link)->nextInBucket;
    *link = shared->nextInBucket;
    delete shared;
    if (--size_ > 0) return;
    delete[] std::exchange(buckets_, nullptr);
    bucketCount_ = 0;
  }

 private:
  static Shared*& bucket(U32 hash) { return buckets_[hash & (bucketCount_ - 1)]; }

  static void grow() {
    std::size_t const count = bucketCount_ == 0 ? 256 : 2 * bucketCount_;
    Shared** const old = std::exchange(buckets_, new Shared*[count]());
    std::size_t const oldCount = std::exchange(bucketCount_, count);
    for (std::size_t i = 0; i < oldCount; ++i) {
      while (Shared* const shared = old[i]) {
        old[i] = std::exchange(shared->nextInBucket, bucket(shared->hash));
        bucket(shared->hash) = shared;
      }
    }
    delete[] old;
  }

  static inline Shared** buckets_ = nullptr;
  static inline std::size_t bucketCount_ = 0;
  static inline std::size_t size_ = 0;
};

constinit String::Head String::vacant_{0, 0, ~U32{0}};

String::String(std::string_view text) : shared_(text.empty() ? nullptr : Table::acquire(text)) {}

void String::release(Head* shared) noexcept { Table::remove(static_cast<Shared*>(shared)); }

std::ostream& operator<<(std::ostream& out, String const& string) { return out << string.view(); }

}  // namespace Kel
