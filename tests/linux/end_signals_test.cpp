#include "ui/linux/end_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace teklo::ui::sys {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The signals blocked in the calling thread, in order.
std::vector<int> BlockedSignals() {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    std::vector<int> blocked;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (sigismember(&mask, signal) == 1) {
            blocked.push_back(signal);
        }
    }
    return blocked;
}

bool Pending(int signal) {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signal) == 1;
}

// Blocks exactly `signals` in the calling thread.
void SetBlocked(const std::vector<int>& signals) {
    sigset_t mask;
    sigemptyset(&mask);
    for (const int signal : signals) {
        sigaddset(&mask, signal);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

// Puts the thread's mask back as the test found it.
class MaskGuard {
  public:
    MaskGuard() { pthread_sigmask(SIG_SETMASK, nullptr, &m_saved); }
    ~MaskGuard() { pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }
    MaskGuard(const MaskGuard&) = delete;
    MaskGuard& operator=(const MaskGuard&) = delete;

  private:
    sigset_t m_saved{};
};

// Whatever the thread had blocked before, the end signals are blocked while
// the object lives and the mask is the same as before once it has gone.
TEST(EndSignals, TheThreadsMaskIsAsBeforeOnceItGoes) {
    const MaskGuard guard;
    struct Case {
        const char* what;
        std::vector<int> blocked;
    };
    const Case cases[] = {
        {"nothing blocked", {}},
        {"one end signal blocked", {SIGHUP}},
        {"other signals blocked", {SIGUSR1, SIGRTMIN}},
        {"every end signal and another blocked", {SIGHUP, SIGINT, SIGUSR2, SIGTERM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBlocked(c.blocked);
        const std::vector<int> before = BlockedSignals();
        {
            const EndSignals signals;
            EXPECT_GE(signals.Fd(), 0);
            sigset_t mask;
            pthread_sigmask(SIG_SETMASK, nullptr, &mask);
            for (const int signal : kEndSignals) {
                EXPECT_EQ(sigismember(&mask, signal), 1) << "signal " << signal;
            }
        }
        EXPECT_EQ(BlockedSignals(), before);
    }
}

// An end signal that arrived and was never read, as when the window closed
// just before it came, is dropped when the object goes rather than delivered
// with its default action: the process ends with its own exit status. Each
// runs in a child process, which a delivered signal would end.
TEST(EndSignals, ASignalUnreadWhenItGoesDoesNotEndTheProcess) {
    for (const int signal : kEndSignals) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                SetBlocked({});
                {
                    const EndSignals signals;
                    raise(signal);
                }
                std::_Exit(Pending(signal) ? 3 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A signal the thread had blocked before is left to whoever blocked it:
// still blocked and still pending.
TEST(EndSignals, ASignalBlockedBeforeStaysPendingForItsOwner) {
    EXPECT_EXIT(
        {
            SetBlocked({SIGTERM});
            {
                const EndSignals signals;
                raise(SIGTERM);
            }
            std::_Exit(Pending(SIGTERM) && BlockedSignals() == std::vector<int>{SIGTERM} ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Two at once, the first made going first: the signals stay blocked for the
// one that remains, which still reads them, and are unblocked only when it
// goes too.
TEST(EndSignals, TheSignalsStayBlockedUntilTheLastOneGoes) {
    EXPECT_EXIT(
        {
            SetBlocked({});
            auto first = std::make_unique<EndSignals>();
            auto second = std::make_unique<EndSignals>();
            first.reset();
            if (second->Read()) {
                std::_Exit(3);  // nothing has arrived yet
            }
            raise(SIGTERM);
            if (!second->Read()) {
                std::_Exit(4);
            }
            second.reset();
            std::_Exit(BlockedSignals().empty() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

// The signals blocked alone, as the program does first thing: one that
// comes then waits and is read by the descriptor made later, and once both
// have gone the mask is as before and nothing is left pending.
TEST(EndSignals, ASignalThatCameWhileOnlyBlockedIsReadLater) {
    for (const int signal : kEndSignals) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                SetBlocked({});
                {
                    const BlockedEndSignals blocked;
                    raise(signal);
                    EndSignals signals;
                    if (!signals.Read()) {
                        std::_Exit(3);
                    }
                }
                std::_Exit(!Pending(signal) && BlockedSignals().empty() ? 0 : 4);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace teklo::ui::sys
