/*
 * Helps the window manager drag a window where it can. One function reads the root's
 * _NET_SUPPORTED for _NET_WM_MOVERESIZE, another sends that move request with the pointer handed
 * over, and a third finds the corner on the root that an XMoveWindow of a top-level window places.
 */
#include "ui/x11/x_window_move.h"

#include <X11/Xatom.h>

#include "ui/x11/x_handles.h"

namespace teklo::ui::x11 {

namespace {

// The EWMH values in the request: direction 8 is a move, source 1 a normal application.
constexpr long kMoveResizeMove = 8;
constexpr long kSourceApplication = 1;

}  // namespace

bool WindowManagerMoves(XDisplay& display) {
    Display* d = display.Get();
    const Atom wanted = display.Intern("_NET_WM_MOVERESIZE");
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // At most 4096 atoms are read, so an atom listed past them is not found; with a format other
    // than 32 the loop never runs and the answer is false.
    if (XGetWindowProperty(d, display.Root(), display.Intern("_NET_SUPPORTED"), 0, 4096, False,
                           XA_ATOM, &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    bool found = false;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && format == 32; ++i) {
        found = found || atoms[i] == wanted;
    }
    XFree(data);
    return found;
}

void AskWindowManagerToMove(XDisplay& display, Window window, TPoint pointerOnScreen) {
    Display* d = display.Get();
    // The window manager takes its own grab; the press's grab is let go first.
    XUngrabPointer(d, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = display.Intern("_NET_WM_MOVERESIZE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = pointerOnScreen.X;
    event.xclient.data.l[1] = pointerOnScreen.Y;
    event.xclient.data.l[2] = kMoveResizeMove;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = kSourceApplication;
    // The request goes to the root with the substructure masks, which the window manager selects
    // there; XFlush sends it at once.
    XSendEvent(d, display.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(d);
}

TPoint PlacedCorner(XDisplay& display, Window window) {
    Display* d = display.Get();
    // Up to the root's child that holds the window.
    Window top = window;
    // A window in frame F, a child of the root, climbs once to F and stops there; a failed query
    // or a parent of 0 also stops the climb at the last window reached.
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        const bool known = XQueryTree(d, top, &root, &parent, &children, &count) != 0;
        const XMemory<Window> held(children);
        if (!known || parent == root || parent == 0) {
            break;
        }
        top = parent;
    }
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // For a child of the root, the geometry's x and y are its border's
    // outer corner on the root.
    XGetGeometry(d, top, &root, &x, &y, &width, &height, &border, &depth);
    // If XGetGeometry fails, x and y stay 0, so (0, 0) is returned.
    return {x, y};
}

}  // namespace teklo::ui::x11
