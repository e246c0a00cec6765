#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace teklo::ui {

// The characters [start, end) of a line, which share one embedding level
// of the Unicode bidirectional algorithm: even levels read left to right,
// odd ones right to left.
struct LevelRun {
    std::size_t start = 0;
    std::size_t end = 0;
    std::uint8_t level = 0;

    bool RightToLeft() const { return (level & 1) != 0; }
    friend bool operator==(const LevelRun&, const LevelRun&) = default;
};

// Splits a line whose characters have the embedding levels `levels` into
// runs of one level and puts them in `runs` in the order they are shown,
// from left to right: from the highest level down to the lowest odd one,
// every stretch of runs at that level or above is reversed (rule L2 of the
// algorithm). The
// characters of a right-to-left run are shown in reverse too, which is for
// whoever draws the run to do. `runs`' storage is reused.
void OrderRunsForDisplay(std::span<const std::uint8_t> levels, std::vector<LevelRun>& runs);

}  // namespace teklo::ui
