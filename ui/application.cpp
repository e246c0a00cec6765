#include "application.h"

#include <cstdio>

#include "form.h"
#include "hint_manager.h"

namespace teklo::ui {

void TApplication::Run(EventLoop& loop) {
    if (!m_terminated) {
        loop.Run(*this);
    }
}

void TApplication::ReportError(const std::string& message) {
    if (m_messageBox == nullptr) {
        std::fprintf(stderr, "%s: %s\n", m_title.c_str(), message.c_str());
        return;
    }
    try {
        m_messageBox->ShowError(m_title, message);
    } catch (const std::exception& error) {
        // The box itself needs a window and a font, which may be what ran
        // out: the report goes where it goes without a box, and the
        // program carries on.
        std::fprintf(stderr, "%s: %s\n%s: the error box could not be shown: %s\n",
                     m_title.c_str(), message.c_str(), m_title.c_str(), error.what());
    }
}

void TApplication::Idle() {
    if (m_hintManager != nullptr) {
        m_hintManager->Idle();
    }
}

void TApplication::SettingsChanged() {
    if (m_mainForm != nullptr) {
        RunHandler([this] { m_mainForm->SettingsChanged(); }, this);
    }
}

void TApplication::FormCreated(TForm& form) {
    if (m_mainForm == nullptr) {
        m_mainForm = &form;
    }
}

void TApplication::FormDestroyed(TForm& form) {
    if (m_mainForm == &form) {
        m_mainForm = nullptr;
    }
}

}  // namespace teklo::ui
