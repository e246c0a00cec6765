#include "ui/x11/x_host.h"

#include <malloc.h>

#include "ui/form.h"

namespace teklo::ui::x11 {

namespace {

// The standard small user-interface face for tooltips and the error box.
TFont SmallUiFont() {
    TFont font;
    font.Name = "Liberation Sans";
    font.Height = 11;
    font.Bold = false;
    return font;
}

}  // namespace

XHost::XHost(TApplication& application, const SystemColors& colors)
    : m_application(application),
      m_colors(colors),
      m_fonts(m_display),
      m_pictures(m_display),
      m_loop(m_display, &application),
      m_hintFont(SmallUiFont()),
      m_hintWindow(*this),
      m_messageBox(*this),
      m_menuWindow(*this),
      m_hints(application, m_loop, m_hintWindow) {
    m_hintFont.Height = MulDiv(m_hintFont.Height, m_display.PixelsPerInch(), 96);
    application.SetMessageBox(&m_messageBox);
    m_loop.SetIdle([this] { PaintAll(); });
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
    for (const int index : {4, 5, 7, 8, 13, 14, 23, 24}) {
        m_display.PixelOf(m_colors.Get(index));
    }
}

XFormWindow& XHost::WindowOf(TForm& form) {
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<XFormWindow>(*this, form);
    }
    return *m_mainWindow;
}

TPoint XHost::MainWindowOrigin() const {
    if (const TForm* form = m_application.MainForm()) {
        return form->ClientOrigin();
    }
    return {};
}

void XHost::PaintAll() {
    if (!m_mainWindow) {
        return;
    }
    const std::size_t uploads = m_pictures.Uploads();
    m_mainWindow->PaintMarked();
    // A picture's first draw decodes it and sends it to the server; the
    // memory of those steps is handed back to the system, so a clock that
    // runs for weeks keeps only what it holds.
    if (m_pictures.Uploads() != uploads) {
        malloc_trim(0);
    }
}

void XHost::WatchRegionalSettings(const std::vector<std::string>& files,
                                  std::function<void()> changed) {
    m_settingsChanged = std::move(changed);
    m_fileWatch = std::make_unique<FileChangeWatch>(files);
    if (m_fileWatch->Fd() >= 0) {
        m_loop.WatchFd(m_fileWatch->Fd(), [this] {
            if (m_fileWatch->ReadChanges() && m_settingsChanged) {
                m_settingsChanged();
            }
        });
    }
    XSelectInput(m_display.Get(), m_display.Root(), PropertyChangeMask | StructureNotifyMask);
    m_loop.SetFallback([this](const XEvent& event) { HandleRootEvent(event); });
    FollowSettingsManager();
}

void XHost::FollowSettingsManager() {
    const std::string selection = "_XSETTINGS_S" + std::to_string(m_display.Screen());
    m_settingsManager = XGetSelectionOwner(m_display.Get(), m_display.Intern(selection.c_str()));
    if (m_settingsManager != 0) {
        XSelectInput(m_display.Get(), m_settingsManager, PropertyChangeMask);
    }
}

void XHost::HandleRootEvent(const XEvent& event) {
    bool changed = false;
    if (event.type == PropertyNotify) {
        const Atom atom = event.xproperty.atom;
        changed = (event.xproperty.window == m_display.Root() &&
                   (atom == m_display.Intern("RESOURCE_MANAGER") ||
                    atom == m_display.Intern("_NET_SUPPORTING_WM_CHECK"))) ||
                  (event.xproperty.window == m_settingsManager &&
                   atom == m_display.Intern("_XSETTINGS_SETTINGS"));
    } else if (event.type == ClientMessage &&
               event.xclient.message_type == m_display.Intern("MANAGER")) {
        // A settings manager, a panel's tray or another manager took its
        // selection.
        FollowSettingsManager();
        changed = true;
    }
    if (changed && m_settingsChanged) {
        RunHandler(m_settingsChanged, &m_application);
    }
}

void XHost::Run(TApplication& application) {
    if (TForm* form = application.MainForm()) {
        WindowOf(*form).Show();
    }
    m_loop.RunUntil([&application] { return application.Terminated(); });
    m_hintWindow.Hide();
}

}  // namespace teklo::ui::x11
