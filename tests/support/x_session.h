#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct _XDisplay;

namespace teklo::testing {

// A child process started with its own environment additions, stopped by
// its process id when the object goes.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                 const std::string& output = "/dev/null");
    ~ChildProcess();
    // Takes over a child started otherwise.
    static ChildProcess Adopt(pid_t pid);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running();
    // Waits up to `timeoutMs` for the process to end; its exit code, or -1
    // when it is still running, or 128 + the signal that ended it.
    int Wait(int timeoutMs);
    void Signal(int signal) const;
    // Sends SIGTERM, then SIGKILL after a grace period, and reaps it.
    void Stop();

  private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// The X servers a session can run.
enum class XServer {
    // Xvfb, a virtual X server.
    Xvfb,
    // Xwayland under weston's headless backend, as on a Wayland desktop:
    // weston's X window manager frames the windows. It has no seat, so no
    // window is ever activated and the pointer cannot be warped (Xwayland
    // ends on a warp); XTest motion and buttons reach the clients.
    XwaylandOnWeston,
};

// An X server on a display number that was free, so no two runs collide:
// Xvfb started with -displayfd, with a window manager when asked (its
// command line; none when empty); or weston
// with its Xwayland in a runtime folder of its own, the number read from
// weston's log.
class XSession {
  public:
    // `visualClass` is the class of the server's default visual as Xlib
    // numbers them (DirectColor, ...); -1 leaves the server's own choice.
    explicit XSession(int depth = 24, const std::vector<std::string>& windowManager = {},
                      const std::string& screen = "640x600", int visualClass = -1);
    // Depth 24, a screen of `screen` ("WxH") and a window manager: Xvfb
    // with openbox, or weston with its own.
    XSession(XServer server, const std::string& screen);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& Display() const { return m_display; }  // ":N"
    // The environment entry for children: "DISPLAY=:N".
    std::string DisplayEnv() const { return "DISPLAY=" + m_display; }
    bool HasWindowManager() const { return m_windowManager.Pid() > 0; }
    // Ends the X server (under weston, weston and with it Xwayland).
    void StopServer();
    // The processes themselves, for a test that signals them.
    ChildProcess& Server() { return m_server; }
    ChildProcess& WindowManager() { return m_windowManager; }

  private:
    void StartXvfb(int depth, const std::string& screen, int visualClass = -1);
    void StartWindowManager(const std::vector<std::string>& windowManager);
    void StartWeston(const std::string& screen);
    void WaitForWindowManager() const;
    void WaitUntilManaging() const;
    void StopWeston();

    // Xvfb, or weston (the parent of its Xwayland).
    ChildProcess m_server;
    ChildProcess m_windowManager;
    std::string m_display;
    // Under weston: its runtime folder, and a connection held open for the
    // session's life, since weston's Xwayland ends with its last client and
    // the next connection would meet a new server.
    std::string m_runtimeDir;
    ::_XDisplay* m_keepAlive = nullptr;
    pid_t m_westonGroup = -1;  // weston's process group: weston, Xwayland, helpers
};

// Sleeps the calling thread for `ms` milliseconds.
void SleepMs(int ms);

// Runs a command to its end and gives what it printed on standard output.
std::string RunAndRead(const std::vector<std::string>& argv, const std::vector<std::string>& env);

}  // namespace teklo::testing
