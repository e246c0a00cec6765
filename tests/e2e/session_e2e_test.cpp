#include <gtest/gtest.h>

// After GoogleTest: the X headers define None and Bool as macros.
#include <X11/SM/SM.h>
#include <X11/Xlib.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/e2e_waits.h"
#include "tests/e2e/repaint_watch.h"
#include "tests/e2e/running_clock.h"
#include "tests/support/env_guard.h"
#include "tests/support/session_manager.h"

namespace teklo::testing {
namespace {

using Records = std::vector<SessionClientRecord>;

// The one client has registered and set its properties.
bool Announced(const Records& clients) {
    return clients.size() == 1 && !clients[0].id.empty() &&
           clients[0].properties.count(SmRestartStyleHint) > 0;
}

// The processor time a process has used so far, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: state first,
    // utime the twelfth and stime the thirteenth.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::vector<std::string> values;
    for (std::string field; fields >> field;) {
        values.push_back(field);
    }
    return values.size() > 12 ? std::stol(values[11]) + std::stol(values[12]) : -1;
}

// Which of the session libraries (libICE, libSM and libuuid, which libSM
// needs) the process has mapped now, by their names without ".so".
std::set<std::string> MappedSessionLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> mapped;
    for (std::string line; std::getline(maps, line);) {
        for (const char* library : {"libICE", "libSM", "libuuid"}) {
            if (line.find("/" + std::string(library) + ".so") != std::string::npos) {
                mapped.insert(library);
            }
        }
    }
    return mapped;
}

bool Viewable(const RunningClock& clock) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(clock.Connection(), clock.Client(), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Every test has an ICE authority file of its own, for the clock and the
// test's session manager alike, and SESSION_MANAGER only where it says so:
// not for the window manager, not for the clock unless given.
class SessionEnd : public ::testing::Test {
  protected:
    SessionEnd()
        : m_folder(MakeFolder()),
          m_authority("ICEAUTHORITY", (m_folder + "/iceauthority").c_str()) {}
    ~SessionEnd() override { std::filesystem::remove_all(m_folder); }

    std::vector<std::string> ClockEnv(const std::string& address) const {
        std::vector<std::string> env{"ICEAUTHORITY=" + m_folder + "/iceauthority"};
        if (!address.empty()) {
            env.push_back("SESSION_MANAGER=" + address);
        }
        return env;
    }
    const std::string& Folder() const { return m_folder; }

  private:
    static std::string MakeFolder() {
        std::string name = "/tmp/teklo-session-XXXXXX";
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        return name;
    }

    EnvGuard m_noSessionManager{"SESSION_MANAGER", nullptr};
    std::string m_folder;
    EnvGuard m_authority;
};

TEST_F(SessionEnd, TheClockRegistersAsAClientThatIsNeverRestarted) {
    SessionManager manager;
    RunningClock clock(ClockEnv(manager.Address()));
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    ASSERT_TRUE(manager.WaitFor(Announced, kDeadlineMs)) << clock.Output();

    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string program = std::filesystem::canonical(TEKLO_BINARY).string();
    struct Expected {
        const char* name;
        const char* type;
        std::vector<std::string> values;
    };
    const Expected expected[] = {
        {SmProgram, SmARRAY8, {"teklo"}},
        {SmUserID, SmARRAY8, {user->pw_name}},
        {SmRestartStyleHint, SmCARD8, {std::string(1, static_cast<char>(SmRestartNever))}},
        {SmRestartCommand, SmLISTofARRAY8, {program}},
        {SmCloneCommand, SmLISTofARRAY8, {program}},
    };
    const SessionClientRecord client = manager.Clients().at(0);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = client.properties.find(e.name);
        ASSERT_NE(found, client.properties.end());
        EXPECT_EQ(found->second.type, e.type);
        EXPECT_EQ(found->second.values, e.values);
    }
    EXPECT_TRUE(client.saveYourselfDone.empty());
    EXPECT_TRUE(clock.Output().empty()) << clock.Output();
}

// Checkpoints and logouts of every kind are answered at once, with
// success and nothing saved; a checkpoint's completion and a cancelled
// logout change nothing, and the clock stays in the session.
TEST_F(SessionEnd, EverySaveYourselfIsAnsweredAtOnceWithSuccess) {
    struct Save {
        const char* what;
        int type;
        bool shutdown;
        int interactStyle;
        bool fast;
    };
    const Save saves[] = {
        {"a checkpoint of its own state", SmSaveLocal, false, SmInteractStyleNone, false},
        {"a checkpoint of shared data, errors may be shown", SmSaveGlobal, false,
         SmInteractStyleErrors, false},
        {"a logout that allows any interaction", SmSaveBoth, true, SmInteractStyleAny, false},
        {"a fast logout", SmSaveBoth, true, SmInteractStyleNone, true},
    };
    SessionManager manager;
    RunningClock clock(ClockEnv(manager.Address()));
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    ASSERT_TRUE(manager.WaitFor(Announced, kDeadlineMs)) << clock.Output();
    std::size_t asked = 0;
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        manager.SaveYourself(save.type, save.shutdown, save.interactStyle, save.fast);
        ++asked;
        ASSERT_TRUE(manager.WaitFor(
            [asked](const Records& c) { return c.at(0).saveYourselfDone.size() >= asked; },
            kDeadlineMs));
        EXPECT_TRUE(manager.Clients().at(0).saveYourselfDone.back()) << "answered with success";
        if (save.shutdown) {
            manager.ShutdownCancelled();
        } else {
            manager.SaveComplete();
        }
    }
    ASSERT_TRUE(clock.Handled());
    EXPECT_TRUE(clock.Process().Running());
    EXPECT_TRUE(Viewable(clock));
    const SessionClientRecord client = manager.Clients().at(0);
    EXPECT_EQ(client.saveYourselfDone.size(), asked) << "one answer to each";
    EXPECT_FALSE(client.closed);

    // An end signal still ends it, leaving the session on its way out.
    clock.Process().Signal(SIGTERM);
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
    EXPECT_TRUE(manager.WaitFor([](const Records& c) { return c.at(0).closed; }, kDeadlineMs));
}

// The end of the logon: the save, then Die.
TEST_F(SessionEnd, DieEndsTheClockWithZero) {
    SessionManager manager;
    RunningClock clock(ClockEnv(manager.Address()));
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    ASSERT_TRUE(manager.WaitFor(Announced, kDeadlineMs)) << clock.Output();
    manager.SaveYourself(SmSaveBoth, true, SmInteractStyleAny, false);
    ASSERT_TRUE(manager.WaitFor(
        [](const Records& c) { return c.at(0).saveYourselfDone.size() == 1; }, kDeadlineMs));
    manager.Die();
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    EXPECT_TRUE(manager.WaitFor([](const Records& c) { return c.at(0).closed; }, kDeadlineMs))
        << "the connection closed in due form";
    EXPECT_TRUE(clock.Output().empty()) << clock.Output();
}

TEST_F(SessionEnd, WithoutASessionManagerTheClockRunsAsBefore) {
    RunningClock clock(ClockEnv(""));
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    ASSERT_TRUE(clock.Handled());
    EXPECT_TRUE(clock.Process().Running());
    clock.Process().Signal(SIGTERM);
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
    EXPECT_TRUE(clock.Output().empty()) << "no word of a session manager: " << clock.Output();
}

TEST_F(SessionEnd, ASessionManagerOutOfReachLeavesTheClockRunning) {
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    // A socket that is bound but never listens refuses every connection.
    const std::string refusing = Folder() + "/refusing";
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un bound{};
    bound.sun_family = AF_UNIX;
    refusing.copy(bound.sun_path, sizeof bound.sun_path - 1);
    ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound), 0);

    struct Case {
        const char* what;
        std::string address;
    };
    const Case cases[] = {
        {"a socket nobody listens on", "local/" + std::string(host) + ":" + refusing},
        {"a path with no socket", "local/" + std::string(host) + ":" + Folder() + "/nothing"},
        {"an address that names no transport", "nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningClock clock(ClockEnv(c.address));
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        ASSERT_TRUE(clock.Handled());
        EXPECT_TRUE(clock.Process().Running());
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
        const std::string output = clock.Output();
        EXPECT_LE(std::count(output.begin(), output.end(), '\n'), 1) << output;
        if (!output.empty()) {
            EXPECT_EQ(output.rfind("teklo: ", 0), 0u) << output;
        }
    }
    close(socketFd);
}

// The session manager crashes, between two messages or before the clock
// could answer its last one: the clock runs on, idle, and an end signal
// still ends it with 0.
TEST_F(SessionEnd, ASessionManagerThatGoesAwayLeavesTheClockRunning) {
    struct Case {
        const char* what;
        bool askFirst;
    };
    const Case cases[] = {{"between two messages", false},
                          {"with a SaveYourself unanswered", true}};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionManager manager;
        RunningClock clock(ClockEnv(manager.Address()));
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        ASSERT_TRUE(manager.WaitFor(Announced, kDeadlineMs)) << clock.Output();
        manager.Vanish(c.askFirst);
        // The clock has seen the manager go once it lets the libraries go.
        const pid_t pid = clock.Process().Pid();
        ASSERT_TRUE(WaitUntil([&] { return MappedSessionLibraries(pid).empty(); }))
            << clock.Output();
        ASSERT_TRUE(clock.Process().Running()) << clock.Output();
        // Over three ticks of the server's clock the clock uses far less
        // than half of the time: it does not spin.
        RepaintWatch watch(clock.Session().Display(), clock.Client());
        ASSERT_TRUE(watch.Usable());
        const Time from = watch.ServerTime();
        const long before = CpuTicks(pid);
        const Time to = from + 3000;
        watch.CollectSpan(from, to - from);
        const long used = CpuTicks(pid) - before;
        EXPECT_LT(used, ticksPerSecond * 3 / 2) << "the clock idles without its session manager";
        EXPECT_TRUE(Viewable(clock));
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
        EXPECT_TRUE(clock.Output().empty()) << clock.Output();
    }
}

// A lost X server ends the clock with 1 and its message also while it is
// in a session.
TEST_F(SessionEnd, ALostXServerStillEndsWithOne) {
    SessionManager manager;
    RunningClock clock(ClockEnv(manager.Address()));
    ASSERT_NE(clock.Client(), 0u) << clock.Output();
    ASSERT_TRUE(manager.WaitFor(Announced, kDeadlineMs)) << clock.Output();
    clock.DropConnection();
    clock.Session().StopServer();
    EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 1);
    EXPECT_NE(clock.Output().find("teklo: the connection to the X server was lost"),
              std::string::npos)
        << clock.Output();
}

// The session libraries take memory only while the clock is in a session:
// they are loaded for the attempt to join one and unloaded when it fails
// or the session ends.
TEST_F(SessionEnd, TheSessionLibrariesAreMappedOnlyInASession) {
    const std::set<std::string> none;
    const std::set<std::string> all{"libICE", "libSM", "libuuid"};
    struct Case {
        const char* what;
        bool manager;         // SESSION_MANAGER names the test's manager
        const char* address;  // otherwise SESSION_MANAGER's value; unset when null
        bool vanish;          // the manager goes away after the clock registered
        std::set<std::string> mapped;
    };
    const Case cases[] = {
        {"without SESSION_MANAGER", false, nullptr, false, none},
        {"with SESSION_MANAGER empty", false, "", false, none},
        {"with a session manager out of reach", false, "nowhere", false, none},
        {"in a session", true, nullptr, false, all},
        {"after the session manager went away", true, nullptr, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SessionManager> manager;
        std::vector<std::string> env = ClockEnv("");
        if (c.manager) {
            manager.emplace();
            env = ClockEnv(manager->Address());
        } else if (c.address != nullptr) {
            env.push_back(std::string("SESSION_MANAGER=") + c.address);
        }
        RunningClock clock(env);
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        if (manager) {
            ASSERT_TRUE(manager->WaitFor(Announced, kDeadlineMs)) << clock.Output();
        }
        if (c.vanish) {
            manager->Vanish();
        }
        const pid_t pid = clock.Process().Pid();
        // Past its start-up, where it joins a session or gives up.
        ASSERT_TRUE(clock.Handled());
        WaitUntil([&] { return MappedSessionLibraries(pid) == c.mapped; });
        EXPECT_EQ(MappedSessionLibraries(pid), c.mapped);
        EXPECT_TRUE(clock.Process().Running());
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0) << clock.Output();
    }
}

// Session libraries that cannot be used leave the clock out of the session,
// as a manager out of reach does: one line says which library failed, the
// clock runs on with nothing of them mapped, and the manager, there all
// along, never hears from it.
TEST_F(SessionEnd, SessionLibrariesThatCannotBeUsedLeaveTheClockRunning) {
    struct Case {
        const char* what;
        const char* folder;   // put first in LD_LIBRARY_PATH
        const char* library;  // the one the message names
    };
    const Case cases[] = {
        {"a libICE without libICE's functions", TEKLO_STAND_IN_ICE_WITHOUT_FUNCTIONS,
         "libICE.so.6"},
        {"a libSM that cannot be loaded", TEKLO_STAND_IN_UNLOADABLE_SM, "libSM.so.6"},
    };
    SessionManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = ClockEnv(manager.Address());
        env.push_back(std::string("LD_LIBRARY_PATH=") + c.folder);
        RunningClock clock(env);
        ASSERT_NE(clock.Client(), 0u) << clock.Output();
        // The line that says which library failed tells the attempt is over.
        ASSERT_TRUE(WaitUntil([&] { return clock.Output().find('\n') != std::string::npos; }))
            << "no word of the library";
        ASSERT_TRUE(clock.Handled());
        EXPECT_TRUE(clock.Process().Running());
        EXPECT_TRUE(Viewable(clock));
        EXPECT_EQ(MappedSessionLibraries(clock.Process().Pid()), std::set<std::string>{});
        clock.Process().Signal(SIGTERM);
        EXPECT_EQ(clock.Process().Wait(kDeadlineMs), 0);
        const std::string output = clock.Output();
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_EQ(output.rfind("teklo: ", 0), 0u) << output;
        EXPECT_NE(output.find(c.library), std::string::npos) << output;
    }
    EXPECT_TRUE(manager.Clients().empty());
}

}  // namespace
}  // namespace teklo::testing
