/*
 * Aborting instead of returning is what makes a broken property count as a crash.
 */
#include "fuzz/property.h"

#include <cstdio>
#include <cstdlib>

namespace teklo::fuzz {

void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace teklo::fuzz
