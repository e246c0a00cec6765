#include "ui/linux/end_signals.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <initializer_list>

namespace teklo::ui::sys {
namespace {

sigset_t TheEndSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}

// The signal mask belongs to the thread, and so does this record of it.
// The end signals stay blocked while any BlockedEndSignals of the thread lives,
// whichever of them goes first: the first to come notes which of them it
// blocked, and the last to go unblocks those again.
struct BlockedInThread {
    int live = 0;
    sigset_t blocked{};  // the end signals that were unblocked before the first came
};
thread_local BlockedInThread t_blocked;

// The end signals that `mask` leaves unblocked.
sigset_t UnblockedIn(const sigset_t& mask) {
    sigset_t unblocked = TheEndSignals();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        if (sigismember(&mask, signal) == 1) {
            sigdelset(&unblocked, signal);
        }
    }
    return unblocked;
}

// Takes every signal of `set` that is pending, for the thread or the
// process, so that unblocking `set` does not deliver it.
void DropPending(const sigset_t& set) {
    const timespec now{};
    while (sigtimedwait(&set, nullptr, &now) > 0 || errno == EINTR) {
    }
}

}  // namespace

BlockedEndSignals::BlockedEndSignals() {
    const sigset_t set = TheEndSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &set, &before);
    if (t_blocked.live++ == 0) {
        t_blocked.blocked = UnblockedIn(before);
    }
}

// The program has stopped watching: what is pending now was sent while it
// was ending anyway, and is dropped rather than delivered with its default
// action, which would end the program with the signal instead of its own
// exit status. Only the signals blocked here are taken and unblocked; one
// that was blocked before stays blocked, and pending, for whoever blocked
// it. A signal that arrives after they are unblocked takes its default
// action, as it does in any program that no longer watches for it.
BlockedEndSignals::~BlockedEndSignals() {
    if (--t_blocked.live == 0) {
        DropPending(t_blocked.blocked);
        pthread_sigmask(SIG_UNBLOCK, &t_blocked.blocked, nullptr);
    }
}

// The descriptor also reports the signals that arrived before it was made,
// while they were blocked.
EndSignals::EndSignals() {
    const sigset_t set = TheEndSignals();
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
