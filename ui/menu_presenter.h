#pragma once

#include <cstddef>
#include <optional>

#include "geometry.h"

namespace teklo::ui {

class TPopupMenu;

// Shows a popup menu on the screen and runs it until the user picks an
// entry or dismisses it; the window system provides one.
class MenuPresenter {
  public:
    virtual ~MenuPresenter() = default;
    // `screen` is the point the menu opens at, in screen pixels; the
    // menu's Alignment says how it stands to it. Returns, once the menu
    // has closed, the index in menu.Items() of the entry picked, or
    // nothing when the menu was dismissed.
    virtual std::optional<std::size_t> Present(TPopupMenu& menu, TPoint screen) = 0;
};

}  // namespace teklo::ui
