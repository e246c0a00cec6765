#pragma once

#include <cstddef>

namespace teklo::ui::testing {

// The C++ allocations of this test program go through counting operators
// new (allocation_count.cpp), so a test can count what a piece of work
// allocates.
void StartCountingAllocations();
std::size_t StopCountingAllocations();  // the allocations since the start

// The number of allocations `work` makes.
template <typename Work>
std::size_t AllocationsIn(Work&& work) {
    StartCountingAllocations();
    work();
    return StopCountingAllocations();
}

}  // namespace teklo::ui::testing
