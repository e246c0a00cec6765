#pragma once

#include <cstdint>

namespace teklo::bench {

// Heap allocations made so far by this process: C++ operator new and the C
// allocator (malloc, calloc, realloc), glibc's own included.
std::uint64_t AllocationCount();

}  // namespace teklo::bench
