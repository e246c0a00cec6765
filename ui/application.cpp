#include "application.h"

#include <iostream>

namespace teklo::ui {

void TApplication::Run(EventLoop& loop) {
    if (!m_terminated) {
        loop.Run(*this);
    }
}

void TApplication::ReportError(const std::string& message) {
    if (m_messageBox != nullptr) {
        m_messageBox->ShowError(m_title, message);
    } else {
        std::cerr << m_title << ": " << message << '\n';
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
