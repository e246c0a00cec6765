#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "ui/x11/x_display.h"
#include "ui/x11/x_event_loop.h"

namespace teklo::ui {
class TApplication;
}

namespace teklo::ui::x11 {

// Tells the application when the desktop's settings may have changed: the
// X resources, the XSETTINGS manager's settings, or a new window manager,
// panel or settings manager taking over. `changed` hears of it first: the
// settings (font rendering, the resolution) may draw what the backend kept
// of earlier paints otherwise.
class XSettingsWatch final : private XEventTarget {
  public:
    XSettingsWatch(XDisplay& display, XEventLoop& loop, TApplication& application,
                   std::function<void()> changed);
    ~XSettingsWatch();
    XSettingsWatch(const XSettingsWatch&) = delete;
    XSettingsWatch& operator=(const XSettingsWatch&) = delete;

  private:
    void HandleEvent(const XEvent& event) override;
    void FollowSettingsManager();
    void StopFollowing();

    XDisplay& m_display;
    XEventLoop& m_loop;
    TApplication& m_application;
    std::function<void()> m_changed;
    Window m_settingsManager = 0;  // the XSETTINGS manager's window, 0 when none
};

}  // namespace teklo::ui::x11
