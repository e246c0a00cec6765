#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <utility>

// After GoogleTest: the X headers define Bool as a macro.
#include "ui/x11/session_errors.h"

namespace teklo::ui::x11 {
namespace {

// The handlers of a stand-in for libICE and libSM, one of each kind for the
// process as the libraries keep them, and what reached the handlers that
// were there before the program's.
struct StandInLibraries {
    IceErrorHandler iceError = nullptr;
    IceIOErrorHandler ioError = nullptr;
    SmcErrorHandler sessionError = nullptr;
    int earlierHandlerCalls = 0;
};
StandInLibraries g_libraries;

IceErrorHandler SetIceError(IceErrorHandler handler) {
    return std::exchange(g_libraries.iceError, handler);
}
IceIOErrorHandler SetIoError(IceIOErrorHandler handler) {
    return std::exchange(g_libraries.ioError, handler);
}
SmcErrorHandler SetSessionError(SmcErrorHandler handler) {
    return std::exchange(g_libraries.sessionError, handler);
}

void EarlierIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {
    ++g_libraries.earlierHandlerCalls;
}
void EarlierIoError(IceConn) {
    ++g_libraries.earlierHandlerCalls;
}
void EarlierSessionError(SmcConn, Bool, int, unsigned long, int, int, SmPointer) {
    ++g_libraries.earlierHandlerCalls;
}

// A connection as the handlers are told it: by its addresses only, which
// nothing behind them reads.
struct Connection {
    char smc = 0;
    char ice = 0;
    SmcConn Smc() { return reinterpret_cast<SmcConn>(&smc); }
    IceConn Ice() { return reinterpret_cast<IceConn>(&ice); }
};

// The errors as the libraries report them on a connection.
enum class Error { Io, IceFatal, IceRecoverable, SessionFatal, SessionRecoverable };

void Report(Error error, Connection& on) {
    switch (error) {
        case Error::Io:
            g_libraries.ioError(on.Ice());
            break;
        case Error::IceFatal:
        case Error::IceRecoverable:
            g_libraries.iceError(on.Ice(), False, 0, 0, 0,
                                 error == Error::IceFatal ? IceFatalToConnection : IceCanContinue,
                                 nullptr);
            break;
        case Error::SessionFatal:
        case Error::SessionRecoverable:
            g_libraries.sessionError(
                on.Smc(), False, 0, 0, 0,
                error == Error::SessionFatal ? IceFatalToConnection : IceCanContinue, nullptr);
            break;
    }
}

class SessionErrorWatchTest : public ::testing::Test {
  protected:
    SessionErrorWatchTest() {
        g_libraries = {EarlierIceError, EarlierIoError, EarlierSessionError, 0};
        m_sm.IceSetErrorHandler = SetIceError;
        m_sm.IceSetIOErrorHandler = SetIoError;
        m_sm.SmcSetErrorHandler = SetSessionError;
    }

    std::unique_ptr<SessionErrorWatch> WatchOf(Connection& connection) {
        auto watch = std::make_unique<SessionErrorWatch>(m_sm);
        watch->Watch(connection.Smc(), connection.Ice());
        return watch;
    }

    SessionFunctions m_sm;
};

// Two clients, each on its own connection: an error that leaves one
// connection unusable marks that one broken and not the other, and an error
// the connection survives marks neither.
TEST_F(SessionErrorWatchTest, AnErrorMarksOnlyTheConnectionItCameOn) {
    struct Case {
        const char* what;
        Error error;
        bool breaks;
    };
    const Case cases[] = {
        {"a lost connection", Error::Io, true},
        {"an ICE error fatal to the connection", Error::IceFatal, true},
        {"an ICE error it can go on after", Error::IceRecoverable, false},
        {"a session error fatal to the connection", Error::SessionFatal, true},
        {"a session error it can go on after", Error::SessionRecoverable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connection first;
        Connection second;
        const auto firstWatch = WatchOf(first);
        const auto secondWatch = WatchOf(second);
        Report(c.error, second);
        EXPECT_FALSE(firstWatch->Broken());
        EXPECT_EQ(secondWatch->Broken(), c.breaks);
        EXPECT_EQ(g_libraries.earlierHandlerCalls, 0);
    }
}

// While a connection is being opened libICE does not yet say which it is:
// an error on a connection no watch knows is the opening one's.
TEST_F(SessionErrorWatchTest, AnErrorWhileTheConnectionOpensIsTheOpeningOnes) {
    Connection open;
    Connection opening;
    const auto openWatch = WatchOf(open);
    const SessionErrorWatch openingWatch(m_sm);
    Report(Error::Io, opening);
    EXPECT_TRUE(openingWatch.Broken());
    EXPECT_FALSE(openWatch->Broken());
    EXPECT_EQ(g_libraries.earlierHandlerCalls, 0);
}

// Errors on a connection that is none of the watched ones reach the handlers
// that were there before.
TEST_F(SessionErrorWatchTest, ErrorsOfAnotherConnectionGoToTheHandlersBefore) {
    Connection watched;
    Connection other;
    const auto watch = WatchOf(watched);
    int expectedCalls = 0;
    for (const Error error : {Error::Io, Error::IceFatal, Error::SessionFatal}) {
        Report(error, other);
        EXPECT_EQ(g_libraries.earlierHandlerCalls, ++expectedCalls);
    }
    EXPECT_FALSE(watch->Broken());
}

// Two watches at once, gone in either order: the program's handlers stay in
// place while either lives, and the ones before are back, with SIGPIPE's
// action, once both have gone.
TEST_F(SessionErrorWatchTest, TheHandlersBeforeComeBackWhenTheLastWatchGoes) {
    struct sigaction pipeBefore {};
    sigaction(SIGPIPE, nullptr, &pipeBefore);
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "the first made goes first" : "the last made goes first");
        Connection first;
        Connection second;
        auto firstWatch = WatchOf(first);
        auto secondWatch = WatchOf(second);
        (firstGoesFirst ? firstWatch : secondWatch).reset();
        auto& remaining = firstGoesFirst ? secondWatch : firstWatch;
        EXPECT_NE(g_libraries.ioError, &EarlierIoError);
        Report(Error::Io, firstGoesFirst ? second : first);
        EXPECT_TRUE(remaining->Broken()) << "the error reached the handler before";
        struct sigaction pipe {};
        sigaction(SIGPIPE, nullptr, &pipe);
        EXPECT_EQ(pipe.sa_handler, SIG_IGN);
        remaining.reset();
        EXPECT_EQ(g_libraries.iceError, &EarlierIceError);
        EXPECT_EQ(g_libraries.ioError, &EarlierIoError);
        EXPECT_EQ(g_libraries.sessionError, &EarlierSessionError);
        sigaction(SIGPIPE, nullptr, &pipe);
        EXPECT_EQ(pipe.sa_handler, pipeBefore.sa_handler);
    }
    EXPECT_EQ(g_libraries.earlierHandlerCalls, 0);
}

}  // namespace
}  // namespace teklo::ui::x11
