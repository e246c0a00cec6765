#pragma once

#include <malloc.h>

#include <cstddef>

namespace teklo::app::testing {

// AddressSanitizer replaces malloc, and glibc's statistics then describe
// only what the C library allocated before it took over.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kHeapStatisticsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kHeapStatisticsMeaningful = false;
#else
inline constexpr bool kHeapStatisticsMeaningful = true;
#endif
#else
inline constexpr bool kHeapStatisticsMeaningful = true;
#endif

// The bytes of heap in use by the whole process, as glibc counts them: the
// allocated chunks of every arena plus the blocks it maps on their own.
inline std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace teklo::app::testing
