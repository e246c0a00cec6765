#pragma once

#include <X11/Xlib.h>

#include "ui/form.h"
#include "ui/kept_painter.h"
#include "ui/window_frame.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_handles.h"
#include "ui/x11/x_kept_areas.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

// The X window of a form: a top-level window at the form's place that
// cannot be resized, with the program's name, class and icon, and an
// unmapped group leader that stands for the program towards the window
// manager and taskbars. The window manager draws nothing around it: the
// window holds the form's own caption bar and frame, and the client area
// is a child window inside them, so the form's input and painting stay in
// client pixels. Marked rectangles are painted off-screen and copied in
// one step; small ones are kept on the server by what they show, and an
// area that shows the same again is copied from there without drawing.
class XFormWindow final : private XEventTarget {
  public:
    XFormWindow(const XContext& context, TForm& form);
    ~XFormWindow();
    XFormWindow(const XFormWindow&) = delete;
    XFormWindow& operator=(const XFormWindow&) = delete;

    TForm& Form() const { return m_form; }
    Window Id() const { return m_window.Get(); }
    Window Leader() const { return m_leader.Get(); }
    Window ClientArea() const { return m_client.Get(); }
    void Show();
    // Paints what the form has marked; nothing when nothing is marked, and
    // nothing while the client area cannot be seen (the window unmapped,
    // as when minimised, or covered whole): the marks wait, so the first
    // paint once it shows again draws what the form shows then.
    void PaintMarked();
    // Whether the client area cannot be seen now, as the events so far say.
    bool Hidden() const { return !m_mapped || m_obscured; }
    const XKeptAreas& KeptAreas() const { return m_kept; }
    // Drops the areas kept of earlier paints, which the desktop's settings
    // may now draw otherwise.
    void ForgetKeptAreas() { m_kept.Clear(); }

  private:
    void HandleEvent(const XEvent& event) override;
    void HandleClientEvent(const XEvent& event);
    void HandleFrameEvent(const XEvent& event);
    void HandleFramePointer(const XEvent& event);
    void StartMove(TPoint pointerOnScreen);
    void SetProperties();
    void HandleClientMessage(const XClientMessageEvent& message);
    void UpdateClientOrigin();
    void KeepPlace();
    // Another client destroyed the top-level window or the client area:
    // the main form's window gone ends the program as failed.
    void WindowDestroyed(Window window);

    XContext m_context;
    TForm& m_form;
    TWindowFrame m_frame;
    WindowHandle m_leader;
    WindowHandle m_window;
    WindowHandle m_client;
    XBackBuffer m_frameBack;  // the off-screen copy of the caption and frame
    XBackBuffer m_back;       // the off-screen copy of the client area
    XKeptAreas m_kept;        // small areas of the client as they were painted
    KeptPainter m_painter;
    bool m_frameMarked = true;
    bool m_placeChecked = false;  // whether the first map's place was looked at
    bool m_mapped = false;        // the top-level window is mapped
    bool m_obscured = false;      // the client area is covered whole
};

}  // namespace teklo::ui::x11
