#pragma once

#include "geometry.h"

namespace teklo::ui {

class TPopupMenu;

// Shows a popup menu on the screen and runs it until the user picks an
// entry or dismisses it; the window system provides one.
class MenuPresenter {
  public:
    virtual ~MenuPresenter() = default;
    // `screen` is the point the menu opens at, in screen pixels; the
    // menu's Alignment says how it stands to it.
    virtual void Present(TPopupMenu& menu, TPoint screen) = 0;
};

}  // namespace teklo::ui
