#pragma once

#include <cstddef>

namespace Bench {

// The calls of `operator new` so far, in the whole process.
std::size_t allocations();

// What is allocated and not yet freed, with the allocator's overhead.
std::size_t heapBytes();

std::size_t residentBytes();
std::size_t peakResidentBytes();

}  // namespace Bench
