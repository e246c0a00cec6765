#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/form1.h"
#include "art/rgb_image.h"
#include "face/color.h"
#include "tests/support/env_guard.h"
#include "tests/support/x_session.h"
#include "ui/application.h"
#include "ui/virtual_scheduler.h"
#include "ui/x11/x_form_window.h"
#include "ui/x11/x_host.h"
#include "ui/x11/x_menu_window.h"
#include "ui/x11/x_message_box.h"

namespace teklo::testing {

// A clock that always reads the same time.
class FixedClock final : public WallClock {
  public:
    TimeOfDay Now() const override { return time; }
    TimeOfDay time{23, 59, 59};
};

// The server's pixel values of `area` of a drawable, row by row; empty when
// they cannot be read.
std::vector<unsigned long> PixelValues(Display* display, Drawable drawable, const ui::TRect& area);

// The main window shown on a virtual X server of the given depth, without a
// window manager, its timers in virtual time, read back pixel for pixel and
// each pixel through the window's own colormap.
class RenderedWindow {
  public:
    // `pixelsPerInch` goes to the server's Xft.dpi resource before the
    // program connects, and the window is built at the scale the program
    // would take there. `visualClass` is the class of the server's default
    // visual (DirectColor, ...), or -1 for the server's own. With
    // `freeCellsTaken`, another client holds every free cell of the default
    // colormap before the program connects, as a desktop's programs may.
    explicit RenderedWindow(int depth, int pixelsPerInch = 96, int visualClass = -1,
                            bool freeCellsTaken = false);

    app::TForm1& Form() { return *m_form; }
    ui::x11::XHost& Host() { return *m_host; }
    ui::x11::XMenuWindow& Menus() { return *m_menus; }
    ui::x11::XMessageBox& ErrorBox() { return *m_errorBox; }
    ui::x11::XFormWindow& MainWindow() { return m_window->Window(); }
    ui::VirtualScheduler& Scheduler() { return m_scheduler; }
    int Depth() const { return m_depth; }
    // The time the clock reads and the format it reads it in; a test that
    // changes the format tells the form with SettingsChanged().
    FixedClock& Clock() { return m_clock; }
    TTimeFormatSettings& Settings() { return m_settings; }

    // Handles what is pending, paints what is marked and reads the client
    // area back from the server.
    art::RgbImage Capture();
    // The same for the whole window: the drawn caption bar and frame with
    // the client area inside them.
    art::RgbImage CaptureWindow();

  private:
    art::RgbImage Read(Window window, int width, int height);

    int m_depth;
    XSession m_session;
    ui::x11::DisplayHandle m_cellHolder;
    EnvGuard m_displayEnv;
    StandardSystemColors m_colors;
    std::unique_ptr<ui::x11::XHost> m_host;
    std::unique_ptr<ui::x11::XMenuWindow> m_menus;
    std::unique_ptr<ui::x11::XMessageBox> m_errorBox;
    ui::TApplication m_application;
    ui::VirtualScheduler m_scheduler;
    FixedClock m_clock;
    TTimeFormatSettings m_settings;
    std::unique_ptr<app::TForm1> m_form;
    std::optional<ui::x11::XMainWindow> m_window;  // goes before the form
};

}  // namespace teklo::testing
