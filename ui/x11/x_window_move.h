#pragma once

#include <X11/Xlib.h>

#include "ui/geometry.h"
#include "ui/x11/x_display.h"

namespace teklo::ui::x11 {

// Whether the running window manager moves a window on its request
// (_NET_WM_MOVERESIZE listed in the root's _NET_SUPPORTED).
bool WindowManagerMoves(XDisplay& display);

// Hands the pointer to the window manager, which then moves `window` with
// the left button held since `pointerOnScreen`, as if its own title bar
// had been pressed there.
void AskWindowManagerToMove(XDisplay& display, Window window, TPoint pointerOnScreen);

}  // namespace teklo::ui::x11
