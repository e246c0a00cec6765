#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <memory>

namespace teklo::ui::x11 {

// Owning handles for the X resources the backend creates. Each server-side
// resource remembers its connection, which outlives every handle.

struct XrmDatabaseDestroyer {
    void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};
using XrmDatabaseHandle = std::unique_ptr<std::remove_pointer_t<XrmDatabase>, XrmDatabaseDestroyer>;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// A server-side resource named by an XID, freed with `Free`.
template <void (*Free)(Display*, XID)>
class XidHandle {
  public:
    XidHandle() = default;
    XidHandle(Display* display, XID id) : m_display(display), m_id(id) {}
    ~XidHandle() { Reset(); }
    XidHandle(XidHandle&& other) noexcept : m_display(other.m_display), m_id(other.m_id) {
        other.m_id = 0;
    }
    XidHandle& operator=(XidHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_display = other.m_display;
            m_id = other.m_id;
            other.m_id = 0;
        }
        return *this;
    }
    XidHandle(const XidHandle&) = delete;
    XidHandle& operator=(const XidHandle&) = delete;

    XID Get() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    void Reset() {
        if (m_id != 0) {
            Free(m_display, m_id);
            m_id = 0;
        }
    }
    // Stops owning the resource without freeing it: for one that is gone
    // from the server already (a window another client destroyed).
    void Release() { m_id = 0; }

  private:
    Display* m_display = nullptr;
    XID m_id = 0;
};

inline void FreeWindow(Display* d, XID id) {
    XDestroyWindow(d, id);
}
inline void FreePixmap(Display* d, XID id) {
    XFreePixmap(d, id);
}
inline void FreeColormap(Display* d, XID id) {
    XFreeColormap(d, id);
}

using WindowHandle = XidHandle<FreeWindow>;
using PixmapHandle = XidHandle<FreePixmap>;
using ColormapHandle = XidHandle<FreeColormap>;

struct GcFreer {
    Display* display;
    void operator()(GC gc) const { XFreeGC(display, gc); }
};
using GcHandle = std::unique_ptr<std::remove_pointer_t<GC>, GcFreer>;

// A graphics context for drawing and copying that asks for no exposure
// events: a copy between our own drawables never has hidden parts to
// report, and each report would wake the program once more.
inline GcHandle NewQuietGc(Display* display, Drawable target) {
    XGCValues values{};
    values.graphics_exposures = False;
    return GcHandle(XCreateGC(display, target, GCGraphicsExposures, &values), {display});
}

struct XftFontCloser {
    Display* display;
    void operator()(XftFont* font) const { XftFontClose(display, font); }
};
using XftFontHandle = std::unique_ptr<XftFont, XftFontCloser>;

struct XftDrawDestroyer {
    void operator()(XftDraw* draw) const { XftDrawDestroy(draw); }
};
using XftDrawHandle = std::unique_ptr<XftDraw, XftDrawDestroyer>;

struct XFreer {
    void operator()(void* data) const { XFree(data); }
};
template <typename T>
using XMemory = std::unique_ptr<T, XFreer>;

}  // namespace teklo::ui::x11
