#include "ui/linux/ignored_signal.h"

namespace teklo::ui::sys {

IgnoredSignal::IgnoredSignal(int signal) : m_signal(signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(m_signal, &ignore, &m_before);
}

IgnoredSignal::~IgnoredSignal() {
    sigaction(m_signal, &m_before, nullptr);
}

}  // namespace teklo::ui::sys
