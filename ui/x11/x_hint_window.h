#pragma once

#include <string>

#include "ui/hint_window.h"
#include "ui/x11/x_canvas.h"
#include "ui/x11/x_event_loop.h"

namespace teklo::ui::x11 {

class XHost;

// The tooltip: an override-redirect window with a one-pixel border in the
// tooltip colours, kept inside the monitor that holds its place.
class XHintWindow final : public HintWindow, private XEventTarget {
  public:
    explicit XHintWindow(XHost& host);
    ~XHintWindow() override;

    void Show(std::string_view text, TPoint screenPos) override;
    void Hide() override;
    bool Shown() const { return m_shown; }
    Window Id() const { return m_window.Get(); }

  private:
    void HandleEvent(const XEvent& event) override;
    void Draw();

    XHost& m_host;
    WindowHandle m_window;
    std::string m_text;
    TSize m_size;
    bool m_shown = false;
};

}  // namespace teklo::ui::x11
