#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/platform.h"
#include "ui/x11/x_canvas.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_display.h"
#include "ui/x11/x_event_loop.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::ui {
class THintManager;
class TForm;
namespace sys {
class FileChangeWatch;
}
}  // namespace teklo::ui

namespace teklo::ui::x11 {

class XFormWindow;
class XHintWindow;
class XMenuWindow;
class XMessageBox;
class XSessionClient;
class XSettingsWatch;

// The windowing layer on X11, built and wired: the connection, the fonts,
// the pictures' server copies and the event loop, shared by the windows
// through one context; the tooltip, the error box and the menu; the main
// form's window, made when the application runs; the session manager's
// client.
class XHost final : public Platform {
  public:
    XHost(TApplication& application, const SystemColors& colors);
    ~XHost() override;
    XHost(const XHost&) = delete;
    XHost& operator=(const XHost&) = delete;

    const TextMetrics& Metrics() const override { return m_fonts; }
    TimerScheduler& Scheduler() override { return m_loop; }
    int PixelsPerInch() const override { return m_display.PixelsPerInch(); }
    const art::DecodeSettings& PictureSettings() const override {
        return m_display.DecodeSettings();
    }
    void ReserveColors(const std::vector<Rgb>& colors) override;
    MenuPresenter& Menus() override;
    void WatchRegionalSettings(const std::vector<std::string>& files) override;
    // Shows the main form and runs until the application is terminated or
    // SIGTERM, SIGHUP or SIGINT arrives.
    void Run(TApplication& application) override;

    // For tests that look at the windows on the server.
    const XContext& Context() const { return m_context; }
    XMenuWindow& MenuWindow() { return *m_menuWindow; }
    XMessageBox& ErrorBox() { return *m_messageBox; }
    // The main form's window, made at its first call.
    XFormWindow& MainWindow(TForm& form);

  private:
    // Between events: the application's idle work, then the painting.
    void Idle();

    TApplication& m_application;
    XDisplay m_display;
    XftFonts m_fonts;
    PictureCache m_pictures;
    XEventLoop m_loop;
    XContext m_context;
    std::unique_ptr<XHintWindow> m_hintWindow;
    std::unique_ptr<THintManager> m_hints;
    std::unique_ptr<XMessageBox> m_messageBox;
    std::unique_ptr<XMenuWindow> m_menuWindow;
    std::unique_ptr<XFormWindow> m_mainWindow;
    std::unique_ptr<sys::FileChangeWatch> m_fileWatch;
    FdWatch m_fileWatchFd;  // goes before the descriptor it watches
    std::unique_ptr<XSettingsWatch> m_settingsWatch;
    std::unique_ptr<XSessionClient> m_sessionClient;
};

}  // namespace teklo::ui::x11
