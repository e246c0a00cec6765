#include "ui/linux/ignored_signal.h"

#include <array>
#include <mutex>

namespace teklo::ui::sys {
namespace {

// A signal's action belongs to the process, and so does this record of it.
// Two owners that ignore the same signal (the X connection and the session
// connection both write to sockets) may go in either order: the first to
// come keeps the action it found, and only the last to go puts it back, so
// neither leaves the signal ignored for good nor takes it away from the
// other.
struct Ignoring {
    int live = 0;
    struct sigaction before {};
};

struct IgnoredSignals {
    std::mutex mutex;
    std::array<Ignoring, NSIG> signals{};
};

IgnoredSignals& Ignored() {
    static IgnoredSignals ignored;
    return ignored;
}

}  // namespace

IgnoredSignal::IgnoredSignal(int signal) : m_signal(signal) {
    IgnoredSignals& ignored = Ignored();
    const std::lock_guard lock(ignored.mutex);
    Ignoring& record = ignored.signals.at(static_cast<std::size_t>(m_signal));
    if (record.live++ > 0) {
        return;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(m_signal, &ignore, &record.before);
}

IgnoredSignal::~IgnoredSignal() {
    IgnoredSignals& ignored = Ignored();
    const std::lock_guard lock(ignored.mutex);
    Ignoring& record = ignored.signals[static_cast<std::size_t>(m_signal)];
    if (--record.live == 0) {
        sigaction(m_signal, &record.before, nullptr);
    }
}

}  // namespace teklo::ui::sys
