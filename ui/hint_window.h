#pragma once

#include <string_view>

#include "geometry.h"

namespace teklo::ui {

// A tooltip below the pointer stands this far below its hot spot, clear of
// a usual pointer image; one beside it stands as far to its right.
inline constexpr int kHintOffsetY = 20;  // pixels
// A tooltip above the pointer, or to its left, keeps this far from the hot
// spot.
inline constexpr int kHintGap = 2;  // pixels

// Where a tooltip of `size` goes for the pointer at the screen point
// `pointer` on `monitor`: just below the pointer where it fits there,
// else just above it, else beside it; moved sideways, and beside the
// pointer up and down, only as far as needed to stay on the monitor. It
// never covers the pointer's hot spot, which would take the pointer off
// the window the tooltip belongs to, unless it is larger than the monitor.
TRect PlaceHint(TSize size, TPoint pointer, const TRect& monitor);

// The tooltip pop-up the window system provides: a small bordered window
// that takes no focus and stands above all others.
class HintWindow {
  public:
    virtual ~HintWindow() = default;
    // Shows `text` placed for the pointer at the screen point `pointer` as
    // PlaceHint says; returns the bounds it took on the screen, its border
    // included.
    virtual TRect Show(std::string_view text, TPoint pointer) = 0;
    virtual void Hide() = 0;
};

}  // namespace teklo::ui
