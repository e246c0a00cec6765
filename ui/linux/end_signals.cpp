#include "ui/linux/end_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace teklo::ui::sys {

EndSignals::EndSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

EndSignals::~EndSignals() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool EndSignals::Read() {
    bool arrived = false;
    signalfd_siginfo info{};
    while (read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        arrived = true;
    }
    return arrived;
}

}  // namespace teklo::ui::sys
