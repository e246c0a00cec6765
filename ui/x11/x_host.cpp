#include "ui/x11/x_host.h"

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

std::unique_ptr<Platform> OpenPlatform(TApplication& application, const SystemColors& colors) {
    return std::make_unique<x11::XHost>(application, colors);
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

XHost::XHost(TApplication& application, const SystemColors& colors)
    : m_application(application),
      m_fonts(m_display),
      m_pictures(m_display),
      m_loop(m_display, &application),
      m_context{m_display, m_fonts, m_pictures, m_loop, colors},
      m_hintWindow(std::make_unique<XHintWindow>(m_context, application.Hints())),
      m_hints(std::make_unique<THintManager>(application, m_loop, *m_hintWindow)),
      m_messageBox(std::make_unique<XMessageBox>(m_context, application)),
      m_menuWindow(std::make_unique<XMenuWindow>(m_context)),
      m_sessionClient(std::make_unique<XSessionClient>(m_loop, application)) {
    application.SetMessageBox(m_messageBox.get());
    m_loop.SetIdle([this] { Idle(); });
}

XHost::~XHost() {
    m_application.SetMessageBox(nullptr);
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

MenuPresenter& XHost::Menus() {
    return *m_menuWindow;
}

XFormWindow& XHost::MainWindow(TForm& form) {
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<XFormWindow>(m_context, form);
        m_messageBox->SetOwner(m_mainWindow->Id());
    }
    return *m_mainWindow;
}

void XHost::Idle() {
    m_application.Idle();
    if (m_mainWindow) {
        m_mainWindow->PaintMarked();
    }
}

void XHost::WatchRegionalSettings(const std::vector<std::string>& files) {
    m_fileWatch = std::make_unique<sys::FileChangeWatch>(files);
    if (m_fileWatch->Fd() >= 0) {
        m_fileWatchFd = m_loop.WatchFd(m_fileWatch->Fd(), [this] {
            if (m_fileWatch->ReadChanges()) {
                m_application.SettingsChanged();
            }
        });
    }
    m_settingsWatch = std::make_unique<XSettingsWatch>(m_display, m_loop, m_application, [this] {
        if (m_mainWindow) {
            m_mainWindow->ForgetKeptAreas();
        }
    });
}

void XHost::Run(TApplication& application) {
    if (TForm* form = application.MainForm()) {
        MainWindow(*form).Show();
    }
    m_loop.RunUntil([&application] { return application.Terminated(); });
    m_hintWindow->Hide();
}

}  // namespace teklo::ui::x11
