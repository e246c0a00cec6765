/*
 * Checks OrderRunsForDisplay, which splits a line's per-character embedding levels into half-open
 * runs of equal level and lists them left to right as shown. The expected orders reverse, from the
 * highest level down to the lowest odd one, each stretch at that level or above: in {1, 1, 2, 2,
 * 1, 1} the level-2 run reverses alone, then all six reverse, giving [4, 6), [2, 4), [0, 2).
 */
#include "ui/bidi_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace teklo::ui {

// gtest finds this printer by argument-dependent lookup, so it sits in LevelRun's namespace.
void PrintTo(const LevelRun& run, std::ostream* out) {
    *out << "[" << run.start << ", " << run.end << ") at " << int{run.level};
}

namespace {

TEST(BidiRunsTest, RunsStandInTheOrderTheyAreShown) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> levels;
        std::vector<LevelRun> shown;  // left to right
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"left to right", {0, 0, 0}, {{0, 3, 0}}},
        {"right to left alone", {1, 1}, {{0, 2, 1}}},
        {"a right-to-left word among left-to-right ones",
         {0, 0, 1, 1, 1, 0},
         {{0, 2, 0}, {2, 5, 1}, {5, 6, 0}}},
        // "05:42:17 دوپھر": the paragraph reads right to left from its
        // first strong letter, its digits a level above.
        {"digits first in a right-to-left line", {2, 2, 2, 1, 1, 1}, {{3, 6, 1}, {0, 3, 2}}},
        {"digits amid right-to-left words", {1, 1, 2, 2, 1, 1}, {{4, 6, 1}, {2, 4, 2}, {0, 2, 1}}},
        {"two left-to-right runs embedded in a right-to-left line",
         {1, 2, 1, 2, 1},
         {{4, 5, 1}, {3, 4, 2}, {2, 3, 1}, {1, 2, 2}, {0, 1, 1}}},
        {"a right-to-left stretch holding numbers in a left-to-right line",
         {0, 1, 2, 1, 0},
         {{0, 1, 0}, {3, 4, 1}, {2, 3, 2}, {1, 2, 1}, {4, 5, 0}}},
        {"even levels only, none of them reversed",
         {0, 2, 2, 0},
         {{0, 1, 0}, {1, 3, 2}, {3, 4, 0}}},
    };
    // One vector serves every case, so the expectations hold only if each call replaces what the
    // last one left.
    std::vector<LevelRun> runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderRunsForDisplay(c.levels, runs);
        EXPECT_EQ(runs, c.shown);
    }
}

}  // namespace
}  // namespace teklo::ui
