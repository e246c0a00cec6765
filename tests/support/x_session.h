#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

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

// A virtual X server on a display number that was free, started with
// -displayfd so no two runs collide; with a window manager when asked.
class XSession {
  public:
    explicit XSession(int depth = 24, const std::string& windowManager = "",
                      const std::string& screen = "640x600");
    ~XSession();

    const std::string& Display() const { return m_display; }  // ":N"
    // The environment entry for children: "DISPLAY=:N".
    std::string DisplayEnv() const { return "DISPLAY=" + m_display; }
    bool HasWindowManager() const { return m_windowManager.Pid() > 0; }
    void StopServer() { m_server.Stop(); }
    // The processes themselves, for a test that signals them.
    ChildProcess& Server() { return m_server; }
    ChildProcess& WindowManager() { return m_windowManager; }

  private:
    ChildProcess m_server;
    ChildProcess m_windowManager;
    std::string m_display;
};

// Sleeps the calling thread for `ms` milliseconds.
void SleepMs(int ms);

// Runs a command to its end and gives what it printed on standard output.
std::string RunAndRead(const std::vector<std::string>& argv, const std::vector<std::string>& env);

}  // namespace teklo::testing
