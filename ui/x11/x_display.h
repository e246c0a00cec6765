#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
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
// names, and the colours it has allocated. On a DirectColor visual the
// program's windows take a colormap of their own whose channels hold even
// ramps, so that pixels are composed from the channel masks as on TrueColor;
// the default colormap's channels may hold anything.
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
    // Whether a colour's pixel is composed from the visual's channel masks:
    // TrueColor, and DirectColor through the program's own ramps.
    bool ComposesPixels() const { return IsTrueColor() || m_visual.c_class == DirectColor; }
    // The colormap of the program's windows: the screen's default one, or
    // on a DirectColor visual the program's own.
    Colormap GetColormap() const { return m_colormap; }

    // What decoded pictures must look like for this visual.
    const art::DecodeSettings& DecodeSettings() const { return m_decode; }

    // Pixels per inch from the Xft.dpi resource, else 96.
    int PixelsPerInch() const { return m_pixelsPerInch; }

    Atom Intern(const char* name);

    // The pixel value of a colour: composed from the channel masks (the top
    // bits of each channel), or on a palette visual the colour takes a
    // shared read-only cell of the screen's default colormap, once, and
    // keeps it. The program takes at most half of the cells that were free
    // when it first asked, so other programs started after it still find
    // colours; past that share, or with the colormap full, a colour takes
    // the nearest of the cells it holds, its own and those it shares with
    // other programs. The program never installs a colormap of its own,
    // which would make the other windows, or the clock, change colour with
    // the focus.
    unsigned long PixelOf(Rgb color);
    // On a palette visual, spends what is left of the share on an even
    // spread of colours and hands every cell the program holds to the
    // pictures, which are then dithered to them (DecodeSettings). Called
    // once the colours that must be exact are held. On a DirectColor visual
    // of 8 bits or fewer the pictures are dithered to every colour its
    // channels can show.
    void HoldPictureColors();

    // The bounds of the monitor that holds `point` (screen pixels), from
    // XRandR; the whole screen when XRandR is missing or no monitor holds it.
    // Only popups ask, so the library is loaded at the first question and
    // kept with the connection, which holds its hooks from then on.
    TRect MonitorAt(TPoint point) const;

  private:
    // The resolution and the database Xft reads its options from, taken
    // from the X resources.
    void ReadResources();
    unsigned long ComposedPixel(Rgb color) const;
    // Counts the free cells and shares the read-only ones, once.
    void TakeStockOfCells();
    void Hold(const XColor& cell);
    unsigned long NearestHeldCell(Rgb color) const;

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
    ColormapHandle m_ownColormap;  // DirectColor only
    art::DecodeSettings m_decode;
    int m_pixelsPerInch = 96;
    std::map<std::string, Atom> m_atoms;
    std::map<std::uint32_t, unsigned long> m_allocated;  // 0xRRGGBB -> pixel, palette visuals
    // Palette visuals: the cells the program holds, and its share of the
    // free ones.
    struct HeldCell {
        unsigned long pixel;
        Rgb color;
    };
    std::vector<HeldCell> m_heldCells;
    std::array<bool, 256> m_held{};     // by pixel
    std::array<bool, 256> m_wasFree{};  // by pixel, when the stock was taken
    bool m_stockTaken = false;
    int m_cellBudget = 0;  // free cells the program may take
    int m_cellsTaken = 0;  // free cells it took
};

// The shift that brings the top bit of an 8-bit channel to the top of
// `mask`, and the mask's width in bits.
struct ChannelShift {
    int shift = 0;
    int bits = 0;
};
ChannelShift ShiftOf(unsigned long mask);

// The level each pixel value of a channel of `bits` bits stands for, 0 to
// 255 evenly; the top bits of an 8-bit value choose it.
std::uint8_t ChannelLevel(unsigned value, int bits);

}  // namespace teklo::ui::x11
