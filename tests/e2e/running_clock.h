#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/x_session.h"

namespace teklo::testing {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0;
};

// A window manager other than openbox, by its command line, and the
// commands that set it up (its rules) before the program starts.
struct UnderWindowManager {
    std::vector<std::string> command;
    std::vector<std::vector<std::string>> setUp = {};
    // The screen's bits a pixel and the class of its default visual (as
    // Xlib numbers them; -1 for the server's own).
    int depth = 24;
    int visualClass = -1;
};

// The real program on a virtual X server with openbox, and what a user or
// a window manager sees of it, read through Xlib as xprop and xwininfo
// read it; input goes through xdotool.
class RunningClock {
  public:
    // `resources` is put into the root window's RESOURCE_MANAGER before the
    // program starts, as xrdb would; the screen measures `screen` ("WxH")
    // and has `depth` bits a pixel; `launcher` goes before the program's
    // path on its command line (a command that execs it, as prlimit does).
    explicit RunningClock(const std::vector<std::string>& env = {}, bool windowManager = true,
                          const std::string& resources = "",
                          const std::vector<std::string>& beforeStart = {},
                          const std::string& screen = "640x900", int depth = 24,
                          const std::vector<std::string>& launcher = {});
    // The program on `server` with its window manager: openbox on Xvfb,
    // weston's own under weston.
    RunningClock(XServer server, const std::vector<std::string>& env);
    // The program on Xvfb under `windowManager`.
    RunningClock(const UnderWindowManager& windowManager, const std::vector<std::string>& env);
    ~RunningClock();
    RunningClock(const RunningClock&) = delete;
    RunningClock& operator=(const RunningClock&) = delete;

    XSession& Session() { return m_session; }
    ChildProcess& Process() { return m_process; }
    Display* Connection() const { return m_display; }
    // The program's top-level window, named with its title, and the client
    // area inside it below the drawn caption; 0 when the window never showed.
    Window Main() const { return m_main; }
    Window Client() const { return m_client; }
    // The output the program wrote to standard output and error.
    std::string Output() const;

    std::optional<std::string> StringProperty(Window w, const char* name) const;
    std::vector<long> CardinalProperty(Window w, const char* name) const;
    std::vector<std::string> ClassOf(Window w) const;
    // The window manager's frame: the root's child that holds the main
    // window, or the main window itself where nothing reparents it.
    Window Frame() const;
    struct Geometry {
        int x, y, width, height;
    };
    Geometry RootGeometry(Window w) const;  // position relative to the root

    // The client area as it is on the screen.
    std::vector<Pixel> Capture(int x, int y, int width, int height) const;
    // The same on a screen whose visual has a colormap: each pixel as the
    // colormap installed now shows it, the one the screen shows.
    std::vector<Pixel> CaptureAsShown(int x, int y, int width, int height) const;
    // The colormap installed now, and that of the main window.
    Colormap InstalledColormap() const;
    Colormap MainColormap() const;
    // Whether the "Меню" hint's red shows at (3, 2).
    bool HintShows() const;
    // Override-redirect windows mapped now whose window type is `type`
    // (_NET_WM_WINDOW_TYPE_TOOLTIP, _NET_WM_WINDOW_TYPE_POPUP_MENU).
    std::vector<Window> MappedOfType(const char* type) const;
    int MappedTooltips() const {
        return static_cast<int>(MappedOfType("_NET_WM_WINDOW_TYPE_TOOLTIP").size());
    }
    // Our open menus: the popup menus that carry the program's class.
    std::vector<Window> OurMenus() const;
    // Our error boxes on the screen: the mapped dialogs that carry the
    // program's class, inside the window manager's frames.
    std::vector<Window> OurBoxes() const;
    // The first of our menus to show within `timeoutMs`, once the program
    // has gone on past showing it (the menu then holds the pointer and the
    // keyboard); 0 when none did.
    Window WaitForMenu(int timeoutMs = 30000) const;
    // The skin (1 to 10) whose picture the client area matches, or 0.
    int ShownSkin() const;

    // Whether the program has read and handled every input sent to it
    // before the call: it answered two of the window manager's pings in a
    // row, the second sent after the first was answered. X delivers a
    // client's events in order, so the input came before the pings; false
    // when no answer came within `timeoutMs`.
    bool Handled(int timeoutMs = 30000) const;
    // Milliseconds since the program's process was made, by the kernel's
    // clock: an upper bound of how long its window has been built.
    int AgeMs() const;

    void Xdotool(const std::vector<std::string>& args) const;
    // Moves the pointer through XTest, as a mouse does, to a point of the
    // client area.
    void MoveTo(int clientX, int clientY) const;
    void Click(int clientX, int clientY, int button = 1) const;
    // The window manager's close request, to `window` (the main window
    // without one).
    void SendDeleteWindow(Window window = 0) const;
    // Closes the test's own connection, before the server is taken away.
    void DropConnection();

  private:
    bool Ping(long stamp, int timeoutMs) const;
    void Start(const std::vector<std::string>& env, const std::string& resources,
               const std::vector<std::string>& beforeStart,
               const std::vector<std::string>& launcher);

    XSession m_session;
    std::string m_log;
    ChildProcess m_process;
    Display* m_display = nullptr;
    // A connection of its own that hears the answers to pings on the root.
    Display* m_pings = nullptr;
    Window m_main = 0;
    Window m_client = 0;
};

}  // namespace teklo::testing
