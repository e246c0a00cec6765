#include "ui/linux/ignored_signal.h"

#include <signal.h>

#include <memory>

#include <gtest/gtest.h>

namespace teklo::ui::sys {
namespace {

void Handler(int) {}

using HandlerFunction = void (*)(int);

HandlerFunction ActionOf(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Two objects ignore the same signal, as the X connection and the session
// connection both ignore SIGPIPE, and go in either order: the signal stays
// ignored while either lives and has its own handler back once both are
// gone.
TEST(IgnoredSignal, TheActionBeforeComesBackWhenTheLastOneGoes) {
    struct sigaction handled {};
    handled.sa_handler = Handler;
    sigemptyset(&handled.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGUSR1, &handled, &saved), 0);
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "the first made goes first" : "the last made goes first");
        auto first = std::make_unique<IgnoredSignal>(SIGUSR1);
        EXPECT_EQ(ActionOf(SIGUSR1), SIG_IGN);
        auto second = std::make_unique<IgnoredSignal>(SIGUSR1);
        (firstGoesFirst ? first : second).reset();
        EXPECT_EQ(ActionOf(SIGUSR1), SIG_IGN) << "ignored while one lives";
        (firstGoesFirst ? second : first).reset();
        EXPECT_EQ(ActionOf(SIGUSR1), &Handler);
    }
    sigaction(SIGUSR1, &saved, nullptr);
}

}  // namespace
}  // namespace teklo::ui::sys
