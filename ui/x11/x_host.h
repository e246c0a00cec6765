#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "face/color.h"
#include "ui/application.h"
#include "ui/event_loop.h"
#include "ui/hint_manager.h"
#include "ui/x11/file_change_watch.h"
#include "ui/x11/x_canvas.h"
#include "ui/x11/x_display.h"
#include "ui/x11/x_event_loop.h"
#include "ui/x11/x_form_window.h"
#include "ui/x11/x_hint_window.h"
#include "ui/x11/x_menu_window.h"
#include "ui/x11/x_message_box.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::ui::x11 {

// The windowing layer on X11: the connection, the fonts, the pictures'
// server copies, the event loop with the program's timers, the tooltip and
// the error box. It runs an application's main form until the application
// ends or an end signal arrives.
class XHost final : public EventLoop {
  public:
    XHost(TApplication& application, const SystemColors& colors);
    ~XHost() override;

    XDisplay& Display() { return m_display; }
    XftFonts& Fonts() { return m_fonts; }
    PictureCache& Pictures() { return m_pictures; }
    XEventLoop& Loop() { return m_loop; }
    TimerScheduler& Scheduler() { return m_loop; }
    const SystemColors& Colors() const { return m_colors; }
    const TFont& HintFont() const { return m_hintFont; }
    const TFont& DialogFont() const { return m_hintFont; }
    XMessageBox& ErrorBox() { return m_messageBox; }
    XHintWindow& Tooltip() { return m_hintWindow; }
    XMenuWindow& Menus() { return m_menuWindow; }
    TApplication& Application() { return m_application; }

    // Shows the main form and runs until the application is terminated or
    // SIGTERM, SIGHUP or SIGINT arrives.
    void Run(TApplication& application) override;

    Window MainWindowId() const { return m_mainWindow ? m_mainWindow->Id() : 0; }
    TPoint MainWindowOrigin() const;
    void EnterModal() { ++m_modal; }
    void LeaveModal() { --m_modal; }
    bool Modal() const { return m_modal > 0; }

    // Gives these colours cells of their own before any picture takes the
    // colormap of a palette screen, so they always show exactly. Nothing
    // on a true-colour screen.
    void ReserveColors(const std::vector<Rgb>& colors);

    // The window of a form, made at the form's first showing.
    XFormWindow& WindowOf(TForm& form);

    // Calls `changed` whenever the user's regional settings may have
    // changed: one of `files` written or replaced, the X resources or the
    // XSETTINGS manager's settings changed, or a new window manager, panel
    // or settings manager started.
    void WatchRegionalSettings(const std::vector<std::string>& files,
                               std::function<void()> changed);

  private:
    void PaintAll();
    void HandleRootEvent(const XEvent& event);
    void FollowSettingsManager();

    TApplication& m_application;
    const SystemColors& m_colors;
    XDisplay m_display;
    XftFonts m_fonts;
    PictureCache m_pictures;
    XEventLoop m_loop;
    TFont m_hintFont;
    XHintWindow m_hintWindow;
    XMessageBox m_messageBox;
    XMenuWindow m_menuWindow;
    THintManager m_hints;
    std::unique_ptr<XFormWindow> m_mainWindow;
    int m_modal = 0;
    std::unique_ptr<FileChangeWatch> m_fileWatch;
    std::function<void()> m_settingsChanged;
    Window m_settingsManager = 0;  // the XSETTINGS manager's window, 0 when none
};

}  // namespace teklo::ui::x11
