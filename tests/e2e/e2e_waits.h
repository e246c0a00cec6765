#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "tests/e2e/running_clock.h"

namespace teklo::testing {

// How long a test waits for something the program must do. A deadline
// proves that it happens, not how fast: it allows a sanitizer build on two
// loaded cores many times over. How fast the program answers is measured
// by the benchmarks.
constexpr int kDeadlineMs = 30000;

// Milliseconds of the steady clock since `start`.
inline int MsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
}

// Polls `done` every 10 ms until it answers true or `timeoutMs` have passed;
// whether it did.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kDeadlineMs) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (MsSince(start) >= timeoutMs) {
            return false;
        }
        SleepMs(10);
    }
    return true;
}

// Whether two captures hold the same pixels.
inline bool Same(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& p, auto& q) {
               return p.r == q.r && p.g == q.g && p.b == q.b;
           });
}

}  // namespace teklo::testing
