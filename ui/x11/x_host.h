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

// The windowing layer on X11: the connection, the fonts, the pictures'
// server copies and the event loop, shared by the windows through one
// context. It makes the tooltip window, the menu, the error box and the
// watch of the regional settings for the program body to own; the main
// form's window and the session manager's client are made when the
// application runs and go when it ends.
class XHost final : public Platform {
  public:
    explicit XHost(const SystemColors& colors);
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
    std::unique_ptr<HintWindow> MakeHintWindow(const HintSettings& settings) override;
    std::unique_ptr<MenuPresenter> MakeMenuPresenter() override;
    std::unique_ptr<MessageBox> MakeMessageBox() override;
    std::unique_ptr<RegionalSettingsWatch> WatchRegionalSettings(
        const std::vector<std::string>& files, TApplication& application) override;
    // Shows the main form and runs until the application is terminated or
    // SIGTERM, SIGHUP or SIGINT arrives; without a main form, until no
    // error box is open. Errors go to the application.
    void Run(TApplication& application) override;

    // The menu and the error box as the X11 windows they are, for tests
    // that look at them on the server. Each outlives nothing of the host.
    std::unique_ptr<XMenuWindow> NewMenuWindow();
    std::unique_ptr<XMessageBox> NewMessageBox();

    // For tests that look at the windows on the server.
    const XContext& Context() const { return m_context; }
    XEventLoop& Loop() { return m_loop; }
    // Runs the loop's pending work once, reporting to `application`.
    void ProcessPending(TApplication& application);

  private:
    friend class XMainWindow;
    // Between events: the application's idle work, then the painting.
    void Idle(TApplication& application);
    void PaintMainWindow();

    XDisplay m_display;
    XftFonts m_fonts;
    PictureCache m_pictures;
    XEventLoop m_loop;
    XContext m_context;
    XFormWindow* m_mainWindow = nullptr;  // while an XMainWindow is open
};

// The main form's window, open as long as this lives: the host paints it
// between events and the error boxes stand over it. It lives within the
// form's life: Run opens one for the application's main form; a test opens
// its own after the form it shows. One at a time.
class XMainWindow {
  public:
    XMainWindow(XHost& host, TForm& form);
    ~XMainWindow();
    XMainWindow(const XMainWindow&) = delete;
    XMainWindow& operator=(const XMainWindow&) = delete;

    XFormWindow& Window() const { return *m_window; }

  private:
    XHost& m_host;
    std::unique_ptr<XFormWindow> m_window;
};

}  // namespace teklo::ui::x11
