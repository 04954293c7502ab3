#pragma once

#include <cstddef>

namespace Bench {

// The blocks taken from the heap and from the runtime's pool so far, in the whole process.
std::size_t allocations();

// What has been taken from either and not yet freed.
std::size_t heapBytes();

std::size_t residentBytes();
std::size_t peakResidentBytes();

}  // namespace Bench
