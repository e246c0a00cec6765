#pragma once

#include <X11/Xlib.h>

#include "ui/form.h"
#include "ui/x11/x_canvas.h"
#include "ui/x11/x_event_loop.h"
#include "ui/x11/x_handles.h"

namespace teklo::ui::x11 {

class XHost;

// The X window of a form: a top-level window at the form's place and
// client size that cannot be resized, with the caption and the program's
// name, class and icon, and an unmapped group leader that stands for the
// program towards the window manager and taskbars. Input goes to the form;
// marked rectangles are painted off-screen and copied in one step.
class XFormWindow final : private XEventTarget {
  public:
    XFormWindow(XHost& host, TForm& form);
    ~XFormWindow();
    XFormWindow(const XFormWindow&) = delete;
    XFormWindow& operator=(const XFormWindow&) = delete;

    Window Id() const { return m_window.Get(); }
    Window Leader() const { return m_leader.Get(); }
    void Show();
    // Paints what the form has marked; nothing when nothing is marked.
    void PaintMarked();
    bool Active() const { return m_active; }

  private:
    void HandleEvent(const XEvent& event) override;
    void SetProperties();
    void HandleClientMessage(const XClientMessageEvent& message);
    void UpdateClientOrigin();
    void HandleKey(const XKeyEvent& key, bool pressed);
    void OpenContextMenu(TPoint screen);

    XHost& m_host;
    TForm& m_form;
    WindowHandle m_leader;
    WindowHandle m_window;
    PixmapHandle m_back;  // the off-screen copy of the client area
    std::unique_ptr<XCanvas> m_canvas;
    bool m_active = false;
    Colormap m_colormap = 0;  // the colormap the window shows in
};

}  // namespace teklo::ui::x11
