#pragma once

#include <memory>
#include <string>

#include "ui/font.h"
#include "ui/hint_settings.h"
#include "ui/hint_window.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

// The tooltip: an override-redirect window with a one-pixel border in the
// tooltip's text colour over its background colour (the application's
// HintColor), placed for the pointer inside the monitor that holds it.
class XHintWindow final : public HintWindow, private XEventTarget {
  public:
    XHintWindow(const XContext& context, const HintSettings& settings);
    ~XHintWindow() override;

    TRect Show(std::string_view text, TPoint pointer) override;
    void Hide() override;
    bool Shown() const { return m_shown; }
    Window Id() const { return m_window.Get(); }

  private:
    void HandleEvent(const XEvent& event) override;
    // Makes the window, hidden; again at a showing after another client
    // destroyed it.
    void MakeWindow();
    void Draw();
    Rgb Background() const;
    Rgb TextColor() const;

    XContext m_context;
    const HintSettings& m_settings;
    TFont m_font;
    WindowHandle m_window;                // none while gone, until the next showing
    std::unique_ptr<XBackBuffer> m_back;  // made at each showing, of the text's size
    std::string m_text;
    bool m_shown = false;
};

}  // namespace teklo::ui::x11
