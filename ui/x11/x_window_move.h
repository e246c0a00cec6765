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

// The point on the root that an XMoveWindow of the top-level `window`
// places: the outer top-left corner of what stands on the root for it, the
// window manager's frame where one reparents it, else the window itself with
// the border the window manager gave it. A window with north-west gravity
// asks for this corner, so moving it by the pointer's way keeps it under the
// pointer whatever frame or border surrounds it.
TPoint PlacedCorner(XDisplay& display, Window window);

}  // namespace teklo::ui::x11
