#pragma once

#include <string_view>

#include "geometry.h"

namespace teklo::ui {

// The tooltip pop-up the window system provides: a small bordered window
// that takes no focus and stands above all others.
class HintWindow {
  public:
    virtual ~HintWindow() = default;
    // Shows `text` with the window's top-left corner at `screenPos`, moved
    // only as far as needed to keep it inside the desktop.
    virtual void Show(std::string_view text, TPoint screenPos) = 0;
    virtual void Hide() = 0;
};

}  // namespace teklo::ui
