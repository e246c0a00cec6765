/*
 * Computes a*b/c in 64 bits, rounding to the nearest integer. For example, MulDiv(10, 96, 72) is
 * 960/72 = 13.33, which gives 13, and MulDiv(-3, 1, 2) gives -2.
 */
#include "point_size.h"

#include <cstdint>
#include <cstdlib>

namespace teklo {

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = std::llabs(c);
    const std::int64_t magnitude = (std::llabs(product) + divisor / 2) / divisor;
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace teklo
