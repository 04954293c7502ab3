#include "bench/Memory.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "platform/kel/Pool.h"

namespace {

std::size_t allocationCount = 0;

std::size_t statusBytes(std::string const& field) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word && word != field;) continue;
  std::size_t kibibytes = 0;
  status >> kibibytes;
  return kibibytes * 1024;
}

}  // namespace

// The standard library's array and non-throwing forms call these.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocationCount;
  void* const block = std::malloc(size);
  if (!block) throw std::bad_alloc();
  return block;
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace Bench {

std::size_t allocations() { return allocationCount + Kel::Pool::instance().allocations(); }

std::size_t heapBytes() {
  struct mallinfo2 const heap = mallinfo2();
  return heap.uordblks + heap.hblkhd + Kel::Pool::instance().bytesInUse();
}

std::size_t residentBytes() { return statusBytes("VmRSS:"); }

std::size_t peakResidentBytes() { return statusBytes("VmHWM:"); }

}  // namespace Bench
