#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "ui/canvas.h"
#include "ui/geometry.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_handles.h"

namespace teklo::ui::x11 {

// Makes a window on the root of the screen's depth, visual and the
// program's colormap, at `bounds` with a border of `border` pixels.
// `attributes` and `mask` say the rest; the colormap is filled in here.
WindowHandle NewWindow(XDisplay& display, const TRect& bounds, unsigned border,
                       XSetWindowAttributes attributes, unsigned long mask);

// Names a window as one of this program's for the window manager and
// taskbars (WM_CLASS "teklo", "Teklo").
void SetProgramClass(XDisplay& display, Window window);

// Whether `event`, one of `window`'s structure events, says that another
// client took the window away: it was destroyed, or unmapped and is still
// unmapped without being iconified. The program destroys its windows and
// never unmaps them itself; a window manager that unmaps a window to
// reparent it maps it again in the same step, and one that iconifies it
// marks it so in WM_STATE.
bool TakenAway(XDisplay& display, Window window, const XEvent& event);

// Stops handling and owning `window` once another client has destroyed it:
// its events are no longer handled, and it is not destroyed again.
void ForgetDestroyed(XEventLoop& loop, WindowHandle& window);

// An off-screen copy of a window's content. A repaint is composed here
// through the canvas and then copied to the window in one step, so
// nothing half-drawn is ever seen.
class XBackBuffer {
  public:
    XBackBuffer(const XContext& context, Window window, TSize size);

    TSize Size() const { return m_size; }
    TRect Bounds() const { return {0, 0, m_size.Width, m_size.Height}; }
    // The pixmap, which holds what was last painted of each area.
    Drawable Id() const { return m_pixmap.Get(); }

    // Paints `area` with `paint(canvas, area)` and shows it in the window.
    template <typename Paint>
    void Show(const TRect& area, Paint&& paint) {
        paint(*m_canvas, area);
        m_canvas->CopyTo(m_window, area);
    }

  private:
    Window m_window;
    TSize m_size;
    PixmapHandle m_pixmap;
    std::unique_ptr<XCanvas> m_canvas;
};

}  // namespace teklo::ui::x11
