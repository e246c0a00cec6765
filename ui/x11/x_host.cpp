/*
 * Ties the X11 layer together: OpenPlatform makes the host, which owns the display, fonts, picture
 * cache and event loop and hands one shared context to each window it makes. The host keeps a
 * plain pointer to the open main window, which XMainWindow's constructor sets and its destructor
 * clears. The loop's idle callback paints that window's marked areas between events. Run and
 * ProcessPending switch the idle callback so it first does the application's idle work, then put
 * back the painting-only callback.
 */
#include "ui/x11/x_host.h"

#include <optional>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/hint_manager.h"
#include "ui/linux/file_change_watch.h"
#include "ui/x11/x_form_window.h"
#include "ui/x11/x_hint_window.h"
#include "ui/x11/x_menu_window.h"
#include "ui/x11/x_message_box.h"
#include "ui/x11/x_session_client.h"
#include "ui/x11/x_settings_watch.h"

namespace teklo::ui {

std::unique_ptr<Platform> OpenPlatform(const SystemColors& colors) {
    return std::make_unique<x11::XHost>(colors);
}

}  // namespace teklo::ui

namespace teklo::ui::x11 {

namespace {

// The system colours the layer's own windows draw in: the form's
// background and text, its caption bar and frame, the menu, its highlight
// and the tooltip.
constexpr TColor kLayerColors[] = {
    clMenu,          clWindow,          clMenuText,      clWindowText,
    clActiveCaption, clInactiveCaption, clCaptionText,   clInactiveCaptionText,
    clWindowFrame,   clHighlight,       clHighlightText, clInfoText,
    clInfoBk};

}  // namespace

// The members that take m_display are declared after it, so it is constructed before them. The
// default idle work only paints the main window.
XHost::XHost(const SystemColors& colors)
    : m_fonts(m_display),
      m_pictures(m_display),
      m_loop(m_display),
      m_context{m_display, m_fonts, m_pictures, m_loop, colors} {
    m_loop.SetIdle([this] { PaintMainWindow(); });
}

XHost::~XHost() = default;

namespace {

// The watches of the regional settings: the files, and the desktop's own
// settings, whose change also drops the main window's kept areas (their
// keys hold no font settings).
class XRegionalSettingsWatch final : public RegionalSettingsWatch {
  public:
    // mainWindow refers to the host's own pointer rather than a copy, so the callback sees
    // whichever main window is open when the settings change, or null when none is.
    XRegionalSettingsWatch(XDisplay& display, XEventLoop& loop, XFormWindow* const& mainWindow,
                           const std::vector<std::string>& files, TApplication& application)
        : m_fileWatch(files) {
        // A negative descriptor means no file watch could be made; only the desktop settings watch
        // is set up then.
        if (m_fileWatch.Fd() >= 0) {
            m_fileWatchFd = loop.WatchFd(m_fileWatch.Fd(), [this, &application] {
                // The application is told only when ReadChanges reports a change, not on every
                // wakeup of the descriptor.
                if (m_fileWatch.ReadChanges()) {
                    application.SettingsChanged();
                }
            });
        }
        m_settingsWatch =
            std::make_unique<XSettingsWatch>(display, loop, application, [&mainWindow] {
                if (mainWindow != nullptr) {
                    mainWindow->ForgetKeptAreas();
                }
            });
    }

  private:
    sys::FileChangeWatch m_fileWatch;
    FdWatch m_fileWatchFd;  // goes before the descriptor it watches
    std::unique_ptr<XSettingsWatch> m_settingsWatch;
};

}  // namespace

void XHost::ReserveColors(const std::vector<Rgb>& colors) {
    // When the display composes pixels, no pixels are looked up ahead and only the picture colours
    // are held.
    if (m_display.ComposesPixels()) {
        m_display.HoldPictureColors();
        return;
    }
    // Looks up a pixel for each colour the program lists and for each system colour the layer
    // draws in, before the picture colours are held.
    for (const Rgb& color : colors) {
        m_display.PixelOf(color);
    }
    for (const TColor color : kLayerColors) {
        m_display.PixelOf(ResolveTextColor(color, m_context.colors));
    }
    m_display.HoldPictureColors();
}

std::unique_ptr<HintWindow> XHost::MakeHintWindow(const HintSettings& settings) {
    return std::make_unique<XHintWindow>(m_context, settings);
}

std::unique_ptr<MenuPresenter> XHost::MakeMenuPresenter() {
    return NewMenuWindow();
}

std::unique_ptr<MessageBox> XHost::MakeMessageBox() {
    return NewMessageBox();
}

std::unique_ptr<XMenuWindow> XHost::NewMenuWindow() {
    return std::make_unique<XMenuWindow>(m_context);
}

std::unique_ptr<XMessageBox> XHost::NewMessageBox() {
    // The box gets the main window open now, which may be null.
    return std::make_unique<XMessageBox>(m_context, m_mainWindow);
}

XMainWindow::XMainWindow(XHost& host, TForm& form)
    : m_host(host), m_window(std::make_unique<XFormWindow>(host.m_context, form)) {
    // Only one main window may be open at a time: a second one would overwrite this pointer.
    m_host.m_mainWindow = m_window.get();
}

XMainWindow::~XMainWindow() {
    // Clearing the pointer stops idle painting, the regional settings callback and later error
    // boxes from reaching the destroyed window.
    m_host.m_mainWindow = nullptr;
}

void XHost::PaintMainWindow() {
    if (m_mainWindow) {
        m_mainWindow->PaintMarked();
    }
}

void XHost::Idle(TApplication& application) {
    application.Idle();
    PaintMainWindow();
}

void XHost::ProcessPending(TApplication& application) {
    // Pending work is processed with the application's idle work included, then the loop goes back
    // to painting only.
    m_loop.SetIdle([this, &application] { Idle(application); });
    m_loop.ProcessPending(&application);
    m_loop.SetIdle([this] { PaintMainWindow(); });
}

std::unique_ptr<RegionalSettingsWatch> XHost::WatchRegionalSettings(
    const std::vector<std::string>& files, TApplication& application) {
    return std::make_unique<XRegionalSettingsWatch>(m_display, m_loop, m_mainWindow, files,
                                                    application);
}

void XHost::Run(TApplication& application) {
    // The session manager's client lives as long as the run.
    const XSessionClient sessionClient(m_loop, application);
    m_loop.SetIdle([this, &application] { Idle(application); });
    TForm* form = application.MainForm();
    // The form's window goes when the run ends, before the form does.
    std::optional<XMainWindow> window;
    // A window is made only for a main form when none is open yet, so a main window a test has
    // already opened is kept and shown instead.
    if (form != nullptr && m_mainWindow == nullptr) {
        window.emplace(*this, *form);
    }
    if (m_mainWindow != nullptr) {
        m_mainWindow->Show();
    }
    // The loop ends when the application is terminated; with no main form, it also ends once the
    // application is no longer modal.
    m_loop.RunUntil(
        [&application, form] {
            return application.Terminated() || (form == nullptr && !application.Modal());
        },
        &application);
    // After the run, idle time paints only, because the application's idle work belongs to the
    // run.
    m_loop.SetIdle([this] { PaintMainWindow(); });
}

}  // namespace teklo::ui::x11
