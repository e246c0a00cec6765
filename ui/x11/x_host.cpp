#include "ui/x11/x_host.h"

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
      m_hints(application, m_loop, m_hintWindow) {
    m_hintFont.Height = MulDiv(m_hintFont.Height, m_display.PixelsPerInch(), 96);
    application.SetMessageBox(&m_messageBox);
    m_loop.SetIdle([this] { PaintAll(); });
}

XHost::~XHost() {
    m_application.SetMessageBox(nullptr);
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
    if (m_mainWindow) {
        m_mainWindow->PaintMarked();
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
