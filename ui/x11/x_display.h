#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/jpeg_decoder.h"
#include "art/pixel_image.h"
#include "face/color.h"
#include "ui/geometry.h"
#include "ui/linux/ignored_signal.h"
#include "ui/x11/x_error_handlers.h"
#include "ui/x11/x_handles.h"

namespace teklo::ui::x11 {

// The connection to the X server with what the backend reads of it once:
// the default visual and its pixel format, the resolution, the atoms it
// names, and the colours it has allocated.
class XDisplay {
  public:
    // Opens the display named by DISPLAY; throws Exception when there is none.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    Display* Get() const { return m_display.get(); }
    int Screen() const { return m_screen; }
    Window Root() const { return RootWindow(Get(), m_screen); }
    Visual* GetVisual() const { return m_visual.visual; }
    int Depth() const { return m_visual.depth; }
    const XVisualInfo& VisualInfo() const { return m_visual; }
    bool IsTrueColor() const { return m_visual.c_class == TrueColor; }
    Colormap GetColormap() const { return m_colormap; }

    // What decoded pictures must look like for this visual.
    const art::DecodeSettings& DecodeSettings() const { return m_decode; }

    // Pixels per inch from the Xft.dpi resource, else 96.
    int PixelsPerInch() const { return m_pixelsPerInch; }

    Atom Intern(const char* name);

    // The pixel value of a colour. On a palette visual the colour takes a
    // shared read-only cell of the screen's default colormap, once, and
    // keeps it; when none can be had, the nearest colour there is. The
    // program never installs a colormap of its own, which would make the
    // other windows, or the clock, change colour with the focus.
    unsigned long PixelOf(Rgb color);

    // The bounds of the monitor that holds `point` (screen pixels), from
    // XRandR; the whole screen when XRandR is missing or no monitor holds it.
    // Only popups ask, so the library is loaded at the first question and
    // kept with the connection, which holds its hooks from then on.
    TRect MonitorAt(TPoint point) const;

  private:
    // The resolution and the database Xft reads its options from, taken
    // from the X resources.
    void ReadResources();
    unsigned long TrueColorPixel(Rgb color) const;
    unsigned long NearestCell(Rgb color);

    struct Randr;
    const Randr* LoadRandr() const;

    // Destroyed after the connection, which keeps pointers into them to the
    // end. A write to a server that has gone fails while the connection
    // lives, so that Xlib reports the loss (and the program ends with its
    // message) instead of the program dying of SIGPIPE. The error handlers
    // are in place before the connection opens and until it has closed.
    sys::IgnoredSignal m_brokenPipe{SIGPIPE};
    XErrorHandlers m_errorHandlers;
    mutable std::unique_ptr<Randr> m_randr;
    mutable bool m_randrTried = false;
    XrmDatabaseHandle m_xftResources;
    DisplayHandle m_display;
    int m_screen = 0;
    XVisualInfo m_visual{};
    Colormap m_colormap = 0;
    art::DecodeSettings m_decode;
    int m_pixelsPerInch = 96;
    std::map<std::string, Atom> m_atoms;
    std::map<std::uint32_t, unsigned long> m_allocated;  // 0xRRGGBB -> pixel, palette visuals
};

// The shift that brings the top bit of an 8-bit channel to the top of
// `mask`, and the mask's width in bits.
struct ChannelShift {
    int shift = 0;
    int bits = 0;
};
ChannelShift ShiftOf(unsigned long mask);

}  // namespace teklo::ui::x11
