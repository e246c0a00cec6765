#include "ui/x11/x_display.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ui/exceptions.h"
#include "ui/linux/shared_library.h"
#include "ui/x11/xft_resources.h"

namespace teklo::ui::x11 {

ChannelShift ShiftOf(unsigned long mask) {
    ChannelShift s;
    if (mask == 0) {
        return s;
    }
    int low = 0;
    while (((mask >> low) & 1) == 0) {
        ++low;
    }
    int bits = 0;
    while (((mask >> (low + bits)) & 1) != 0) {
        ++bits;
    }
    s.bits = bits;
    s.shift = low + bits - 8;  // negative: shift right
    return s;
}

XDisplay::XDisplay() {
    m_display.reset(XOpenDisplay(nullptr));
    if (!m_display) {
        const char* name = std::getenv("DISPLAY");
        throw Exception(std::string("Cannot open the X display \"") +
                        (name != nullptr ? name : "") + "\"");
    }
    m_errorHandlers.Watch(Get());
    m_screen = DefaultScreen(Get());
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(DefaultVisual(Get(), m_screen));
    int count = 0;
    XMemory<XVisualInfo> infos(XGetVisualInfo(Get(), VisualIDMask, &wanted, &count));
    if (!infos || count < 1) {
        throw Exception("The X display has no usable visual");
    }
    m_visual = infos.get()[0];
    m_colormap = DefaultColormap(Get(), m_screen);

    // Pictures come in the server's own 32-bit layout where it has one; a
    // 16-bit or 24-bit-packed visual takes them as Bgrx and converts.
    art::PixelFormat format = art::PixelFormat::Bgrx;
    if (IsTrueColor()) {
        if (const auto exact = art::FormatForVisual(static_cast<std::uint32_t>(m_visual.red_mask),
                                                    static_cast<std::uint32_t>(m_visual.green_mask),
                                                    static_cast<std::uint32_t>(m_visual.blue_mask),
                                                    ImageByteOrder(Get()) == MSBFirst)) {
            format = *exact;
        }
    }
    const int depth = IsTrueColor() ? m_visual.depth : std::min(m_visual.depth, 8);
    m_decode = art::SettingsForDisplay(depth, format);
    ReadResources();
}

void XDisplay::ReadResources() {
    const char* text = XResourceManagerString(Get());
    if (text == nullptr) {
        return;  // Xlib reads the user's resource files for Xft itself.
    }
    const std::string_view resources(text);
    m_pixelsPerInch = ReadXftDpi(resources).value_or(96);
    const std::string xftLines = XftResourceLines(resources);
    m_xftResources = XrmDatabaseHandle(XrmGetStringDatabase(xftLines.c_str()));
    if (m_xftResources) {
        XrmSetDatabase(Get(), m_xftResources.get());
    }
}

Atom XDisplay::Intern(const char* name) {
    const auto found = m_atoms.find(name);
    if (found != m_atoms.end()) {
        return found->second;
    }
    const Atom atom = XInternAtom(Get(), name, False);
    m_atoms.emplace(name, atom);
    return atom;
}

unsigned long XDisplay::TrueColorPixel(Rgb color) const {
    auto place = [](std::uint8_t value, unsigned long mask) {
        const ChannelShift s = ShiftOf(mask);
        const unsigned long v = value;
        return (s.shift >= 0 ? v << s.shift : v >> -s.shift) & mask;
    };
    return place(color.r, m_visual.red_mask) | place(color.g, m_visual.green_mask) |
           place(color.b, m_visual.blue_mask);
}

unsigned long XDisplay::PixelOf(Rgb color) {
    if (IsTrueColor()) {
        return TrueColorPixel(color);
    }
    const std::uint32_t key = std::uint32_t{color.r} << 16 | std::uint32_t{color.g} << 8 | color.b;
    const auto found = m_allocated.find(key);
    if (found != m_allocated.end()) {
        return found->second;
    }
    XColor wanted{};
    wanted.red = static_cast<unsigned short>(color.r * 257);
    wanted.green = static_cast<unsigned short>(color.g * 257);
    wanted.blue = static_cast<unsigned short>(color.b * 257);
    wanted.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(Get(), m_colormap, &wanted) == 0) {
        wanted.pixel = NearestCell(color);
    }
    m_allocated.emplace(key, wanted.pixel);
    return wanted.pixel;
}

unsigned long XDisplay::NearestCell(Rgb color) {
    // A full colormap: the cell whose colour lies nearest, as a palette
    // that cannot be realised whole is matched to the one in use. That
    // colour is asked for again, so the cell is shared with its owner as
    // read-only and cannot change under the program.
    const int cells = std::min(m_visual.colormap_size, 256);
    std::vector<XColor> colors(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        colors[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
    }
    XQueryColors(Get(), m_colormap, colors.data(), cells);
    unsigned long best = 0;
    long bestDistance = -1;
    XColor nearest{};
    for (const XColor& c : colors) {
        const long dr = (c.red >> 8) - color.r;
        const long dg = (c.green >> 8) - color.g;
        const long db = (c.blue >> 8) - color.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = c.pixel;
            nearest = c;
        }
    }
    if (bestDistance >= 0 && XAllocColor(Get(), m_colormap, &nearest) != 0) {
        return nearest.pixel;
    }
    return best;
}

// The XRandR functions that find the monitors.
struct XDisplay::Randr {
    sys::SharedLibrary library;
    Bool (*QueryExtension)(Display*, int*, int*) = nullptr;
    XRRMonitorInfo* (*GetMonitors)(Display*, Window, Bool, int*) = nullptr;
    void (*FreeMonitors)(XRRMonitorInfo*) = nullptr;
};

const XDisplay::Randr* XDisplay::LoadRandr() const {
    if (!m_randrTried) {
        m_randrTried = true;
        if (auto library = sys::SharedLibrary::Open("libXrandr.so.2")) {
            auto randr = std::make_unique<Randr>(Randr{std::move(*library)});
            if (randr->library.Find("XRRQueryExtension", randr->QueryExtension) &&
                randr->library.Find("XRRGetMonitors", randr->GetMonitors) &&
                randr->library.Find("XRRFreeMonitors", randr->FreeMonitors)) {
                m_randr = std::move(randr);
            }
        }
    }
    return m_randr.get();
}

XDisplay::~XDisplay() = default;

TRect XDisplay::MonitorAt(TPoint point) const {
    const TRect screen{0, 0, DisplayWidth(Get(), m_screen), DisplayHeight(Get(), m_screen)};
    const Randr* randr = LoadRandr();
    int eventBase = 0;
    int errorBase = 0;
    if (randr == nullptr || !randr->QueryExtension(Get(), &eventBase, &errorBase)) {
        return screen;
    }
    int count = 0;
    XRRMonitorInfo* monitors = randr->GetMonitors(Get(), Root(), True, &count);
    if (monitors == nullptr) {
        return screen;
    }
    TRect result = screen;
    for (int i = 0; i < count; ++i) {
        const TRect bounds =
            TRect::Bounds(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
        if (bounds.Contains(point)) {
            result = bounds;
            break;
        }
    }
    randr->FreeMonitors(monitors);
    return result;
}

}  // namespace teklo::ui::x11
