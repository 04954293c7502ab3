#pragma once

#include <array>
#include <cstddef>

namespace Kel {

// Memory for the runtime's many small objects and tables: a free list per size, without a header
// per block, cut from large chunks so that the kernel is not asked page by page. A freed block
// waits for the next request of its size; chunks stay with the process. Larger blocks come from the
// heap.
class Pool {
 public:
  static constexpr std::size_t alignment = alignof(void*);
  static constexpr std::size_t largestBlock = 4096;

  // The process's pool. Under AddressSanitizer it takes every block from the heap, which is
  // watched.
  static Pool& instance() { return instance_; }

  constexpr explicit Pool(std::size_t largestPooled) : largestPooled_(largestPooled) {}

  void* allocate(std::size_t size);
  void release(void* block, std::size_t size) noexcept;

  // Neither counts the blocks from the heap.
  std::size_t allocations() const { return allocations_; }
  std::size_t bytesInUse() const { return bytesInUse_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static Pool instance_;

  // A block from a new chunk.
  [[gnu::noinline]] void* cut(std::size_t size);

  std::size_t largestPooled_;
  std::array<FreeBlock*, largestBlock / alignment + 1> free_{};
  std::byte* chunk_ = nullptr;
  std::size_t leftInChunk_ = 0;
  std::size_t allocations_ = 0;
  std::size_t bytesInUse_ = 0;
};

}  // namespace Kel
