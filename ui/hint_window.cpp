#include "hint_window.h"

#include <algorithm>

namespace teklo::ui {

TRect PlaceHint(TSize size, TPoint pointer, const TRect& monitor) {
    auto inside = [](int start, int length, int low, int high) {
        return std::max(std::min(start, high - length), low);
    };
    const int left = inside(pointer.X, size.Width, monitor.Left, monitor.Right);
    if (const int below = pointer.Y + kHintOffsetY; below + size.Height <= monitor.Bottom) {
        return TRect::Bounds(left, below, size.Width, size.Height);
    }
    if (const int above = pointer.Y - kHintGap - size.Height; above >= monitor.Top) {
        return TRect::Bounds(left, above, size.Width, size.Height);
    }
    // A monitor too low for the tooltip above or below the pointer: it goes
    // to the pointer's right, or to its left where the right has no room.
    const int top = inside(pointer.Y - size.Height / 2, size.Height, monitor.Top, monitor.Bottom);
    int beside = pointer.X + kHintOffsetY;
    if (beside + size.Width > monitor.Right) {
        beside = std::max(pointer.X - kHintGap - size.Width, monitor.Left);
    }
    return TRect::Bounds(beside, top, size.Width, size.Height);
}

}  // namespace teklo::ui
