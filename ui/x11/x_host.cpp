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

XHost::XHost(const SystemColors& colors)
    : m_fonts(m_display),
      m_pictures(m_display),
      m_loop(m_display),
      m_context{m_display, m_fonts, m_pictures, m_loop, colors} {
    m_loop.SetIdle([this] { PaintMainWindow(); });
}

XHost::~XHost() = default;

struct XHost::Running {
    Running(XHost& host, TApplication& application);

    std::unique_ptr<sys::FileChangeWatch> fileWatch;
    FdWatch fileWatchFd;  // goes before the descriptor it watches
    std::unique_ptr<XSettingsWatch> settingsWatch;
    XSessionClient sessionClient;
};

XHost::Running::Running(XHost& host, TApplication& application)
    : sessionClient(host.m_loop, application) {
    if (!host.m_watchSettings) {
        return;
    }
    fileWatch = std::make_unique<sys::FileChangeWatch>(host.m_watchedFiles);
    if (fileWatch->Fd() >= 0) {
        fileWatchFd = host.m_loop.WatchFd(fileWatch->Fd(), [this, &application] {
            if (fileWatch->ReadChanges()) {
                application.SettingsChanged();
            }
        });
    }
    settingsWatch = std::make_unique<XSettingsWatch>(host.m_display, host.m_loop, application);
}

void XHost::ReserveColors(const std::vector<Rgb>& colors) {
    if (m_display.IsTrueColor()) {
        return;
    }
    for (const Rgb& color : colors) {
        m_display.PixelOf(color);
    }
    for (const TColor color : kLayerColors) {
        m_display.PixelOf(ResolveTextColor(color, m_context.colors));
    }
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
    return std::make_unique<XMessageBox>(m_context, m_mainWindow);
}

XMainWindow::XMainWindow(XHost& host, TForm& form)
    : m_host(host), m_window(std::make_unique<XFormWindow>(host.m_context, form)) {
    m_host.m_mainWindow = m_window.get();
}

XMainWindow::~XMainWindow() {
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
    m_loop.SetIdle([this, &application] { Idle(application); });
    m_loop.ProcessPending(&application);
    m_loop.SetIdle([this] { PaintMainWindow(); });
}

void XHost::WatchRegionalSettings(const std::vector<std::string>& files) {
    m_watchedFiles = files;
    m_watchSettings = true;
}

void XHost::Run(TApplication& application) {
    const Running running(*this, application);
    m_loop.SetIdle([this, &application] { Idle(application); });
    TForm* form = application.MainForm();
    // The form's window goes when the run ends, before the form does.
    std::optional<XMainWindow> window;
    if (form != nullptr && m_mainWindow == nullptr) {
        window.emplace(*this, *form);
    }
    if (m_mainWindow != nullptr) {
        m_mainWindow->Show();
    }
    m_loop.RunUntil(
        [&application, form] {
            return application.Terminated() || (form == nullptr && !application.Modal());
        },
        &application);
    m_loop.SetIdle([this] { PaintMainWindow(); });
}

}  // namespace teklo::ui::x11
