#pragma once

#include <string>
#include <vector>

#include "ui/message_box.h"
#include "ui/x11/x_event_loop.h"
#include "ui/x11/x_handles.h"

namespace teklo::ui::x11 {

class XHost;

// The modal error box: a small dialog of our own with the caption, the
// message and one OK button. Enter, Escape, Space, a click on OK and the
// window manager's close request end it; meanwhile timers and painting go
// on and the program's other windows take no input.
class XMessageBox final : public MessageBox, private XEventTarget {
  public:
    explicit XMessageBox(XHost& host) : m_host(host) {}

    void ShowError(std::string_view caption, std::string_view message) override;
    // The box's window while one is open, else 0.
    Window Id() const { return m_window ? m_window.Get() : 0; }

  private:
    void HandleEvent(const XEvent& event) override;
    void Draw();
    TRect ButtonRect() const;

    XHost& m_host;
    WindowHandle m_window;
    std::vector<std::string> m_lines;
    TSize m_size;
    bool m_pressedOnButton = false;
    bool m_closed = false;
};

}  // namespace teklo::ui::x11
