#pragma once

#include <cstdint>

#include "face/color.h"

namespace teklo::ui {

// The program-wide tooltip settings.
struct HintSettings {
    bool ShowHint = true;
    std::uint32_t HintPause = 500;       // milliseconds of rest before a first tooltip
    std::uint32_t HintShortPause = 0;    // milliseconds before the next owner's tooltip
    std::uint32_t HintHidePause = 2500;  // milliseconds a tooltip stays up
    TColor HintColor = clInfoBk;         // the tooltip's background
};

}  // namespace teklo::ui
