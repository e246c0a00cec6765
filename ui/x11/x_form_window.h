#pragma once

#include <X11/Xlib.h>

#include "ui/form.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_handles.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

// The X window of a form: a top-level window at the form's place and
// client size that cannot be resized, with the caption and the program's
// name, class and icon, and an unmapped group leader that stands for the
// program towards the window manager and taskbars. Its X input is
// translated for the form; marked rectangles are painted off-screen and
// copied in one step.
class XFormWindow final : private XEventTarget {
  public:
    XFormWindow(const XContext& context, TForm& form);
    ~XFormWindow();
    XFormWindow(const XFormWindow&) = delete;
    XFormWindow& operator=(const XFormWindow&) = delete;

    Window Id() const { return m_window.Get(); }
    Window Leader() const { return m_leader.Get(); }
    void Show();
    // Paints what the form has marked; nothing when nothing is marked.
    void PaintMarked();

  private:
    void HandleEvent(const XEvent& event) override;
    void SetProperties();
    void HandleClientMessage(const XClientMessageEvent& message);
    void UpdateClientOrigin();

    XContext m_context;
    TForm& m_form;
    WindowHandle m_leader;
    WindowHandle m_window;
    XBackBuffer m_back;  // the off-screen copy of the client area
};

}  // namespace teklo::ui::x11
