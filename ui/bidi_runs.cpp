#include "bidi_runs.h"

#include <algorithm>

namespace teklo::ui {

void OrderRunsForDisplay(std::span<const std::uint8_t> levels, std::vector<LevelRun>& runs) {
    runs.clear();
    std::uint8_t highest = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::uint8_t level = levels[i];
        if (runs.empty() || runs.back().level != level) {
            runs.push_back({i, i, level});
        }
        runs.back().end = i + 1;
        highest = std::max(highest, level);
    }
    // Down to level 1 whatever the lowest odd level is, which orders the
    // same: below it no run has an odd level, so the stretches of each
    // even level and of the odd level under it are the same and their two
    // reversals undo each other.
    for (int level = highest; level > 0; --level) {
        auto at = runs.begin();
        while (at != runs.end()) {
            at = std::find_if(at, runs.end(), [&](const LevelRun& r) { return r.level >= level; });
            const auto end =
                std::find_if(at, runs.end(), [&](const LevelRun& r) { return r.level < level; });
            std::reverse(at, end);
            at = end;
        }
    }
}

}  // namespace teklo::ui
