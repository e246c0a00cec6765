/*
 * Replaces the global plain and nothrow operators new and delete so the test program's allocations
 * pass through one counter that StartCountingAllocations switches on and StopCountingAllocations
 * switches off. Each allocating form calls CountedMalloc, which tallies the call only while
 * counting is on and then calls malloc; the throwing forms turn a null block into std::bad_alloc.
 * Each delete form calls free, pairing with that malloc.
 */
#include "tests/ui/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The allocations of this program go through these, so a test can count
// them. They forward to malloc and free, which AddressSanitizer watches.
namespace {

std::atomic<bool> g_countAllocations{false};
std::atomic<std::size_t> g_allocations{0};

void* CountedMalloc(std::size_t size) noexcept {
    if (g_countAllocations.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc may return null for a zero size; asking for one byte instead keeps new of zero bytes
    // from throwing bad_alloc.
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAllocate(std::size_t size) {
    if (void* block = CountedMalloc(size)) {
        return block;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedMalloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedMalloc(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace teklo::ui::testing {

void StartCountingAllocations() {
    // Zeroed before the flag goes on, so the total covers only calls made after this start.
    g_allocations = 0;
    g_countAllocations = true;
}

std::size_t StopCountingAllocations() {
    g_countAllocations = false;
    return g_allocations;
}

}  // namespace teklo::ui::testing
