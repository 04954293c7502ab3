#include "platform/kel/Pool.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace Kel {
namespace {

constexpr std::size_t chunkSize = std::size_t{256} * 1024;

constexpr std::size_t sizeClassOf(std::size_t size) {
  return (size + Pool::alignment - 1) / Pool::alignment;
}

}  // namespace

// Needs neither construction nor destruction, so static objects of any library may use it.
#ifdef __SANITIZE_ADDRESS__
constinit Pool Pool::instance_(0);
#else
constinit Pool Pool::instance_(largestBlock);
#endif

// The free list first, then the current chunk; a new chunk only out of the way.
void* Pool::allocate(std::size_t size) {
  if (size > largestPooled_) [[unlikely]]
    return ::operator new(size);
  std::size_t const sizeClass = sizeClassOf(size);
  ++allocations_;
  bytesInUse_ += size;
  FreeBlock*& first = free_[sizeClass];
  if (first) return std::exchange(first, first->next);
  std::size_t const bytes = sizeClass * alignment;
  if (bytes > leftInChunk_) [[unlikely]]
    return cut(bytes);
  leftInChunk_ -= bytes;
  return std::exchange(chunk_, chunk_ + bytes);
}

void Pool::release(void* block, std::size_t size) noexcept {
  if (size > largestPooled_) return ::operator delete(block);
  FreeBlock*& first = free_[sizeClassOf(size)];
  first = new (block) FreeBlock{first};
  bytesInUse_ -= size;
}

void* Pool::cut(std::size_t size) {
  void* const chunk = mmap(nullptr, chunkSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (chunk == MAP_FAILED) throw std::bad_alloc();
  chunk_ = static_cast<std::byte*>(chunk) + size;
  leftInChunk_ = chunkSize - size;
  return chunk;
}

}  // namespace Kel
