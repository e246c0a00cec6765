#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/support/x_session.h"
// After GoogleTest: Xlib defines None and Bool as macros.
#include "ui/x11/x_display.h"

namespace teklo::testing {
namespace {

// A connection that can no longer be written to, as when the server goes
// away while a request is on its way, ends the program with 1 and its
// message, as a lost connection always does, and not with SIGPIPE, which
// would leave no word of what happened. So it does when another connection
// was opened beside it and closed again, in either order: the handlers are
// the program's while any of its connections is open. The connection is
// made in a child process, which the loss ends; shutting the socket's
// writing side makes the next write fail at once, where a server's end
// races with it.
TEST(LostServer, AWriteThatCannotReachTheServerEndsWithOneAndItsMessage) {
    XSession session;
    struct Case {
        const char* what;
        bool openedBefore;  // the other connection opened before the one lost
        bool openedAfter;   // ... or after it, and closed before the loss
    };
    const Case cases[] = {
        {"the only connection", false, false},
        {"after a connection opened before it closed", true, false},
        {"after a connection opened after it closed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(output[1], 2);
            setenv("DISPLAY", session.Display().c_str(), 1);
            auto before = c.openedBefore ? std::make_unique<ui::x11::XDisplay>() : nullptr;
            ui::x11::XDisplay display;
            before.reset();
            if (c.openedAfter) {
                const ui::x11::XDisplay after;
            }
            shutdown(ConnectionNumber(display.Get()), SHUT_WR);
            XNoOp(display.Get());
            XFlush(display.Get());
            _exit(2);
        }
        close(output[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<std::size_t>(n));
        }
        close(output[0]);
        ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(said.find("teklo: the connection to the X server was lost"), std::string::npos)
            << said;
    }
}

}  // namespace
}  // namespace teklo::testing
