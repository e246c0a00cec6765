#pragma once

#include <memory>
#include <string>
#include <vector>

#include "art/jpeg_decoder.h"
#include "event_loop.h"
#include "face/color.h"
#include "hint_settings.h"
#include "hint_window.h"
#include "menu_presenter.h"
#include "message_box.h"
#include "text_metrics.h"
#include "timer_scheduler.h"

namespace teklo::ui {

class TApplication;

// Watches the user's regional settings for as long as it lives.
class RegionalSettingsWatch {
  public:
    virtual ~RegionalSettingsWatch() = default;
};

// The window system as the program body sees it: what it measures text
// with, the timers, the screen's resolution and picture format, the
// tooltip window, menu and error box it makes for the program body to own,
// the watch on the user's regional settings and the loop that runs the
// application. A backend implements it; the program body needs nothing
// else of the window system. What it makes must go before it.
class Platform : public EventLoop {
  public:
    virtual const TextMetrics& Metrics() const = 0;
    virtual TimerScheduler& Scheduler() = 0;
    virtual int PixelsPerInch() const = 0;  // of the screen
    // What decoded pictures must look like for this screen.
    virtual const art::DecodeSettings& PictureSettings() const = 0;
    // Gives these colours, and those the layer's own windows draw in,
    // places of their own before any picture takes a palette screen's
    // colours, so they always show exactly.
    virtual void ReserveColors(const std::vector<Rgb>& colors) = 0;
    // The tooltip window, reading `settings` (which outlive it) at each use.
    virtual std::unique_ptr<HintWindow> MakeHintWindow(const HintSettings& settings) = 0;
    virtual std::unique_ptr<MenuPresenter> MakeMenuPresenter() = 0;
    virtual std::unique_ptr<MessageBox> MakeMessageBox() = 0;
    // Tells `application` whenever the user's regional settings may have
    // changed, for as long as the watch lives: one of `files` written or
    // replaced, or the desktop's own settings changed.
    [[nodiscard]] virtual std::unique_ptr<RegionalSettingsWatch> WatchRegionalSettings(
        const std::vector<std::string>& files, TApplication& application) = 0;
};

// The platform of the backend the program is linked with. Throws
// Exception when the window system cannot be reached.
std::unique_ptr<Platform> OpenPlatform(const SystemColors& colors);

}  // namespace teklo::ui
