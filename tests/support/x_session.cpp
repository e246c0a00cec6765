/*
 * Starts and stops the processes a test needs. Spawn forks a child in its own process group with
 * added environment entries, standard input from /dev/null and its output redirected, and
 * ChildProcess owns such a child by pid and reaps it by polling waitpid. XSession starts Xvfb,
 * learning its display number from the -displayfd pipe, optionally followed by a window manager it
 * waits for in two steps; or it starts weston with Xwayland, reading the display from weston's log
 * and holding a connection open. Teardown runs in reverse: the window manager, then the server,
 * then weston's process group and its runtime folder.
 */
#include "tests/support/x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace teklo::testing {

// Splits `ms` into whole seconds and nanoseconds, e.g. 1250 gives 1 s and 250000000 ns; with no
// remainder pointer, a signal that interrupts the sleep ends it early.
void SleepMs(int ms) {
    struct timespec t {
        ms / 1000, (ms % 1000) * 1000000L
    };
    nanosleep(&t, nullptr);
}

namespace {

// Returns the child's pid to the parent, or -1 when fork fails; the child never returns. A
// non-negative `outputFd` becomes stdout and stderr, and `keepFd` is the only descriptor from 3 to
// 255 left open, so Xvfb can write its display number to it.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int outputFd,
            int keepFd) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    // Its own process group lets the caller signal or wait on the child and its descendants
    // together through the negated pid.
    setpgid(0, 0);
    for (const std::string& entry : env) {
        // The forked child's copy of `env` lives until exec or exit, so putenv can be given the
        // strings' own buffers.
        putenv(const_cast<char*>(entry.c_str()));
    }
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    if (outputFd >= 0) {
        dup2(outputFd, 1);
        dup2(outputFd, 2);
    }
    // Inherited descriptors are closed so the child holds no pipe ends of this process, and a
    // reader sees end-of-file once the parent closes its own end.
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd) {
            close(fd);
        }
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // The signal mask survives exec, so any signals blocked in the parent are unblocked for the
    // new program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Exit code 127 reports a program execvp could not find or run; _exit skips the atexit
    // handlers and stream buffers copied by fork.
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace

// The output file is opened close-on-exec and closed here after the fork, so the child keeps it
// only as stdout and stderr; when it cannot be opened, the child keeps the inherited output.
ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& output) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_pid = Spawn(argv, env, fd, -1);
    if (fd >= 0) {
        close(fd);
    }
}

// Wraps a pid started elsewhere so that Wait, Stop and the destructor reap it.
ChildProcess ChildProcess::Adopt(pid_t pid) {
    ChildProcess child;
    child.m_pid = pid;
    return child;
}

ChildProcess::~ChildProcess() {
    Stop();
}

// Setting the source's pid to -1 keeps its destructor from stopping the child that moved here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(other.m_pid), m_status(other.m_status) {
    other.m_pid = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // Any child this object already held is stopped before the other's is taken over.
        Stop();
        m_pid = other.m_pid;
        m_status = other.m_status;
        other.m_pid = -1;
    }
    return *this;
}

bool ChildProcess::Running() {
    // A zero timeout makes a single waitpid check; -1 means the child has not yet been reaped.
    return Wait(0) == -1;
}

int ChildProcess::Wait(int timeoutMs) {
    if (m_pid <= 0) {
        return m_status;
    }
    // Polls every 10 ms instead of blocking, so the wait can end at `timeoutMs`; even a timeout of
    // 0 makes one check. Once the child is reaped the pid is dropped, and later calls return the
    // stored status, e.g. 128 + 9 = 137 after SIGKILL.
    for (int waited = 0;; waited += 10) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_status;
        }
        if (waited >= timeoutMs) {
            return -1;
        }
        SleepMs(10);
    }
}

void ChildProcess::Signal(int signal) const {
    if (m_pid > 0) {
        kill(m_pid, signal);
    }
}

void ChildProcess::Stop() {
    if (m_pid <= 0) {
        return;
    }
    // Allows two seconds after SIGTERM, then sends SIGKILL and waits two more; a process that
    // outlasts both keeps its pid unreaped.
    kill(m_pid, SIGTERM);
    if (Wait(2000) == -1) {
        kill(m_pid, SIGKILL);
        Wait(2000);
    }
}

XSession::XSession(int depth, const std::vector<std::string>& windowManager,
                   const std::string& screen, int visualClass) {
    StartXvfb(depth, screen, visualClass);
    if (!windowManager.empty()) {
        StartWindowManager(windowManager);
    }
}

XSession::XSession(XServer server, const std::string& screen) {
    if (server == XServer::Xvfb) {
        StartXvfb(24, screen);
        // Xvfb sessions get openbox; under weston, weston's own X window manager takes that role.
        StartWindowManager({"openbox"});
    } else {
        StartWeston(screen);
    }
}

void XSession::StartXvfb(int depth, const std::string& screen, int visualClass) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("no pipe for Xvfb");
    }
    // With -displayfd, Xvfb picks a free display itself and writes its number to the pipe's write
    // end, which Spawn leaves open in the child.
    std::vector<std::string> argv = {
        "Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
        "-screen",   "0",          screen + "x" + std::to_string(depth),
        "-nolisten", "tcp",        "-noreset"};
    if (visualClass >= 0) {
        argv.insert(argv.end(), {"-cc", std::to_string(visualClass)});
    }
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(argv, {}, null, pipeFds[1]);
    close(null);
    // The parent's write end is closed so that an Xvfb that dies gives end-of-file instead of
    // waiting out the poll.
    close(pipeFds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd fd{pipeFds[0], POLLIN, 0};
    char c = 0;
    // Each byte is waited for up to 10 s; the loop ends at a newline, end-of-file or timeout, and
    // the characters read so far form the number.
    while (poll(&fd, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeFds[0]);
    // The child is adopted before the check so both the failure path and the destructor can reap
    // it.
    m_server = ChildProcess::Adopt(pid);
    if (number.empty()) {
        // SIGKILL ends at once an Xvfb that never reported a display, skipping Stop's SIGTERM
        // grace period.
        m_server.Signal(SIGKILL);
        m_server.Wait(2000);
        throw std::runtime_error("Xvfb did not start");
    }
    m_display = ":" + number;
}

void XSession::StartWindowManager(const std::vector<std::string>& windowManager) {
    // Readiness is checked in two steps: the check window shows the manager has started, and a
    // managed probe shows it takes over new windows.
    m_windowManager = ChildProcess(windowManager, {DisplayEnv()});
    WaitForWindowManager();
    // The manager names its check window before it has finished starting;
    // a window mapped in between may be left unmanaged. It manages windows
    // once it has given a window of ours its WM_STATE.
    WaitUntilManaging();
}

void XSession::WaitUntilManaging() const {
    ::Display* d = XOpenDisplay(m_display.c_str());
    if (d == nullptr) {
        return;
    }
    const Atom state = XInternAtom(d, "WM_STATE", False);
    // A window holds WM_STATE once the manager has taken it over; `count` stays 0 when the
    // property is absent.
    auto managed = [&](Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, state, 0, 2, False, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data != nullptr) {
            XFree(data);
        }
        return count > 0;
    };
    // A probe mapped too early stays unmanaged for good: a new one is
    // mapped every 200 ms until one is managed.
    bool done = false;
    // At most 150 probes, each checked 20 times at 10 ms intervals, bound the wait to about 30 s;
    // when none is managed the function returns without error, as it does when the display cannot
    // be opened.
    for (int attempt = 0; attempt < 150 && !done; ++attempt) {
        const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XMapWindow(d, probe);
        XSync(d, False);
        for (int i = 0; i < 20 && !done; ++i) {
            done = managed(probe);
            if (!done) {
                SleepMs(10);
            }
        }
        XDestroyWindow(d, probe);
        XSync(d, False);
    }
    XCloseDisplay(d);
}

// The manager is ready once it names its check window on the root.
void XSession::WaitForWindowManager() const {
    ::Display* d = XOpenDisplay(m_display.c_str());
    if (d == nullptr) {
        return;
    }
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    // 3000 checks at 10 ms intervals wait about 30 s; giving up is silent and the session carries
    // on.
    for (int i = 0; i < 3000; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data != nullptr) {
            XFree(data);
        }
        if (count > 0) {
            break;
        }
        SleepMs(10);
    }
    XCloseDisplay(d);
}

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    // A missing or unreadable file reads as empty, which the log loop treats as not yet written.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void XSession::StartWeston(const std::string& screen) {
    char folder[] = "/tmp/teklo-weston-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("no runtime folder for weston");
    }
    m_runtimeDir = folder;
    // `screen` is split at its 'x', e.g. "640x600" gives --width=640 and --height=600.
    const std::size_t by = screen.find('x');
    const std::string log = m_runtimeDir + "/weston.log";
    // weston ends Xwayland and its helper clients with itself; adopted by
    // this process, they are reaped here and not left to init.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    m_server = ChildProcess({"weston", "--backend=headless-backend.so", "--xwayland", "--no-config",
                             "--socket=wayland-teklo", "--width=" + screen.substr(0, by),
                             "--height=" + screen.substr(by + 1), "--log=" + log},
                            {"XDG_RUNTIME_DIR=" + m_runtimeDir}, m_runtimeDir + "/weston.out");
    // weston's pid is also its process group id, because Spawn called setpgid(0, 0), so StopWeston
    // can wait on and kill the whole group.
    m_westonGroup = m_server.Pid();
    // The xwayland module takes the first free display number and says so
    // in the log; it starts Xwayland at the first connection.
    const std::string said = "xserver listening on display :";
    // Rereads the whole log every 10 ms for about 30 s, stopping early if weston exits; the number
    // is taken only up to a newline, so a partly written line is read again later.
    for (int i = 0; i < 3000 && m_display.empty() && m_server.Running(); ++i) {
        const std::string text = ReadFile(log);
        const std::size_t at = text.find(said);
        const std::size_t end = text.find('\n', at);
        if (at != std::string::npos && end != std::string::npos) {
            m_display = ":" + text.substr(at + said.size(), end - at - said.size());
        } else {
            SleepMs(10);
        }
    }
    if (!m_display.empty()) {
        // This first connection is what starts Xwayland, and holding it keeps the same server for
        // the session.
        m_keepAlive = XOpenDisplay(m_display.c_str());
    }
    // Covers both a display that was never announced and one that would not open; the log and
    // weston's output go into the exception.
    if (m_keepAlive == nullptr) {
        const std::string output = ReadFile(log) + ReadFile(m_runtimeDir + "/weston.out");
        StopWeston();
        std::filesystem::remove_all(m_runtimeDir);
        throw std::runtime_error("weston's Xwayland did not start: " + output);
    }
    // weston's X window manager connects once Xwayland runs.
    WaitForWindowManager();
}

namespace {

// Whether the server is still at the other end: Xlib ends the process when
// it finds a connection broken, also in XCloseDisplay.
bool Connected(::Display* d) {
    // A zero-timeout poll with nothing to read counts as alive; when the socket is readable, a
    // peeked byte tells pending data apart from end-of-file.
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) {
        return true;
    }
    char c = 0;
    return (fd.revents & (POLLERR | POLLHUP)) == 0 &&
           recv(fd.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

}  // namespace

void XSession::StopWeston() {
    // A broken connection is left as it is; the process ends it.
    if (m_keepAlive != nullptr && Connected(m_keepAlive)) {
        XCloseDisplay(m_keepAlive);
    }
    m_keepAlive = nullptr;
    m_server.Stop();
    if (m_westonGroup <= 0) {
        return;
    }
    // Xwayland and weston's helpers end with weston; whichever still runs
    // after two seconds is killed.
    for (int waited = 0; waited < 2000 && waitpid(-m_westonGroup, nullptr, WNOHANG) >= 0;
         waited += 10) {
        SleepMs(10);
    }
    // kill succeeds only while some member of the group remains; those members are then reaped
    // with blocking waits until none is reported.
    if (kill(-m_westonGroup, SIGKILL) == 0) {
        while (waitpid(-m_westonGroup, nullptr, 0) > 0) {
        }
    }
    m_westonGroup = -1;
}

void XSession::StopServer() {
    // Only StartWeston sets a runtime folder, so its presence tells which server is running.
    if (m_runtimeDir.empty()) {
        m_server.Stop();
    } else {
        StopWeston();
    }
}

XSession::~XSession() {
    // The window manager, a client of the server, is stopped first; the weston runtime folder is
    // removed only after weston has stopped.
    m_windowManager.Stop();
    StopServer();
    if (!m_runtimeDir.empty()) {
        std::filesystem::remove_all(m_runtimeDir);
    }
}

// Reads until end-of-file, which comes once the child and any descendant holding its stdout close
// it, then reaps the child. A failed pipe gives an empty string, and the exit status is not
// reported.
std::string RunAndRead(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t pid = Spawn(argv, env, pipeFds[1], -1);
    close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

}  // namespace teklo::testing
