/*
 * Helpers for the program's top-level X windows: they create a window on the root with the
 * program's visual and colormap, name its class, tell from a structure event whether another
 * client took the window away, drop a window another client destroyed, and set up the pixmap and
 * canvas a window repaints through.
 */
#include "ui/x11/x_window.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace teklo::ui::x11 {

WindowHandle NewWindow(XDisplay& display, const TRect& bounds, unsigned border,
                       XSetWindowAttributes attributes, unsigned long mask) {
    Display* d = display.Get();
    attributes.colormap = display.GetColormap();
    // A zero or negative size is raised to 1, as XCreateWindow refuses a zero width or height;
    // bounds 0 wide give a window 1 pixel wide.
    const auto width = static_cast<unsigned>(std::max(bounds.Width(), 1));
    const auto height = static_cast<unsigned>(std::max(bounds.Height(), 1));
    return WindowHandle(d, XCreateWindow(d, display.Root(), bounds.Left, bounds.Top, width, height,
                                         border, display.Depth(), InputOutput, display.GetVisual(),
                                         mask | CWColormap, &attributes));
}

void SetProgramClass(XDisplay& display, Window window) {
    // XClassHint holds non-const char pointers, so the names sit in writable arrays that outlive
    // the call.
    char name[] = "teklo";
    char className[] = "Teklo";
    XClassHint hint{name, className};
    XSetClassHint(display.Get(), window, &hint);
}

bool TakenAway(XDisplay& display, Window window, const XEvent& event) {
    if (event.type == DestroyNotify) {
        return event.xdestroywindow.window == window;
    }
    if (event.type != UnmapNotify || event.xunmap.window != window) {
        return false;
    }
    Display* d = display.Get();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, window, &attributes) == 0) {
        return true;  // destroyed since
    }
    // A window mapped again by the time of this query, as a reparenting window manager does, was
    // not taken away.
    if (attributes.map_state != IsUnmapped) {
        return false;
    }
    const Atom wmState = display.Intern("WM_STATE");
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    // Only a 32-bit WM_STATE of one item equal to IconicState counts as iconified; a missing or
    // other property counts as taken away.
    if (XGetWindowProperty(d, window, wmState, 0, 1, False, wmState, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        const XMemory<unsigned char> held(data);
        iconic = format == 32 && count == 1 && *reinterpret_cast<const long*>(data) == IconicState;
    }
    return !iconic;
}

void ForgetDestroyed(XEventLoop& loop, WindowHandle& window) {
    // The loop lets go of the window before the handle gives it up, so no later event reaches a
    // target for a window the program no longer owns.
    loop.Unregister(window.Get());
    window.Release();
}

// Each side is at least 1 before the pixmap is made; m_size is declared before m_pixmap and
// m_canvas, so it is set first.
XBackBuffer::XBackBuffer(const XContext& context, Window window, TSize size)
    : m_window(window),
      m_size{std::max(size.Width, 1), std::max(size.Height, 1)},
      m_pixmap(NewBackBuffer(context.display, window, m_size)),
      m_canvas(std::make_unique<XCanvas>(context.display, context.fonts, context.pictures,
                                         m_pixmap.Get())) {}

}  // namespace teklo::ui::x11
