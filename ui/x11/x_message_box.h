#pragma once

#include <string>
#include <vector>

#include "ui/message_box.h"
#include "ui/font.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_handles.h"

namespace teklo::ui {
class TApplication;
}

namespace teklo::ui::x11 {

// The modal error box: a small dialog of our own with the caption, the
// message and one OK button. Enter, Escape, Space, a click on OK and the
// window manager's close request end it; meanwhile timers and painting go
// on and the program's other windows take no input.
class XMessageBox final : public MessageBox, private XEventTarget {
  public:
    XMessageBox(const XContext& context, const TApplication& application);

    // The window the box stands over; 0 for none.
    void SetOwner(Window owner) { m_owner = owner; }

    void ShowError(std::string_view caption, std::string_view message) override;
    // The box's window while one is open, else 0.
    Window Id() const { return m_window ? m_window.Get() : 0; }

  private:
    void HandleEvent(const XEvent& event) override;
    void Draw();
    TRect ButtonRect() const;

    XContext m_context;
    const TApplication& m_application;
    TFont m_font;
    Window m_owner = 0;
    WindowHandle m_window;
    std::vector<std::string> m_lines;
    TSize m_size;
    bool m_pressedOnButton = false;
    bool m_closed = false;
};

}  // namespace teklo::ui::x11
