#include "tests/support/x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace teklo::testing {

void SleepMs(int ms) {
    struct timespec t {
        ms / 1000, (ms % 1000) * 1000000L
    };
    nanosleep(&t, nullptr);
}

namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int outputFd,
            int keepFd) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    setpgid(0, 0);
    for (const std::string& entry : env) {
        putenv(const_cast<char*>(entry.c_str()));
    }
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    if (outputFd >= 0) {
        dup2(outputFd, 1);
        dup2(outputFd, 2);
    }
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
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& output) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_pid = Spawn(argv, env, fd, -1);
    if (fd >= 0) {
        close(fd);
    }
}

ChildProcess ChildProcess::Adopt(pid_t pid) {
    ChildProcess child;
    child.m_pid = pid;
    return child;
}

ChildProcess::~ChildProcess() {
    Stop();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(other.m_pid), m_status(other.m_status) {
    other.m_pid = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Stop();
        m_pid = other.m_pid;
        m_status = other.m_status;
        other.m_pid = -1;
    }
    return *this;
}

bool ChildProcess::Running() {
    return Wait(0) == -1;
}

int ChildProcess::Wait(int timeoutMs) {
    if (m_pid <= 0) {
        return m_status;
    }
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
    kill(m_pid, SIGTERM);
    if (Wait(2000) == -1) {
        kill(m_pid, SIGKILL);
        Wait(2000);
    }
}

XSession::XSession(int depth, const std::string& windowManager, const std::string& screen) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("no pipe for Xvfb");
    }
    const std::vector<std::string> argv = {
        "Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
        "-screen",   "0",          screen + "x" + std::to_string(depth),
        "-nolisten", "tcp",        "-noreset"};
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(argv, {}, null, pipeFds[1]);
    close(null);
    close(pipeFds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd fd{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (poll(&fd, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeFds[0]);
    m_server = ChildProcess::Adopt(pid);
    if (number.empty()) {
        m_server.Signal(SIGKILL);
        m_server.Wait(2000);
        throw std::runtime_error("Xvfb did not start");
    }
    m_display = ":" + number;
    if (!windowManager.empty()) {
        m_windowManager = ChildProcess({windowManager}, {DisplayEnv()});
        // The manager is ready once it names its check window on the root.
        ::Display* d = XOpenDisplay(m_display.c_str());
        if (d != nullptr) {
            const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
            for (int i = 0; i < 500; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0;
                unsigned long after = 0;
                unsigned char* data = nullptr;
                XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                   &type, &format, &count, &after, &data);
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
        // The manager names its check window before it has finished starting;
        // a window mapped in between may be left unmanaged.
        SleepMs(300);
    }
}

XSession::~XSession() {
    m_windowManager.Stop();
    m_server.Stop();
}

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
