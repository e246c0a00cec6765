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

std::uint8_t ChannelLevel(unsigned value, int bits) {
    const unsigned top = (1u << bits) - 1;
    return static_cast<std::uint8_t>(top == 0 ? 0 : std::min(value, top) * 255 / top);
}

namespace {

// A colormap of `visual` whose every channel entry holds its own level, so
// that a pixel composed from the channel masks shows the colour it is
// composed of. The program's windows show it while it is installed, which
// the window manager does for the focused window.
ColormapHandle NewRampColormap(Display* d, Window root, const XVisualInfo& visual) {
    ColormapHandle map(d, XCreateColormap(d, root, visual.visual, AllocAll));
    const ChannelShift red = ShiftOf(visual.red_mask);
    const ChannelShift green = ShiftOf(visual.green_mask);
    const ChannelShift blue = ShiftOf(visual.blue_mask);
    std::vector<XColor> entries;
    for (int i = 0; i < visual.colormap_size; ++i) {
        XColor entry{};
        auto channel = [&](const ChannelShift& s, unsigned long mask, unsigned short& value,
                           char flag) {
            if (s.bits == 0 || i >= (1 << s.bits)) {
                return;  // a narrower channel has fewer entries
            }
            value =
                static_cast<unsigned short>(ChannelLevel(static_cast<unsigned>(i), s.bits) * 257);
            entry.pixel |= (static_cast<unsigned long>(i) << (s.shift + 8 - s.bits)) & mask;
            entry.flags = static_cast<char>(entry.flags | flag);
        };
        channel(red, visual.red_mask, entry.red, DoRed);
        channel(green, visual.green_mask, entry.green, DoGreen);
        channel(blue, visual.blue_mask, entry.blue, DoBlue);
        entries.push_back(entry);
    }
    XStoreColors(d, map.Get(), entries.data(), static_cast<int>(entries.size()));
    return map;
}

// Every colour the channels of `visual` can show, for pictures to be
// dithered to.
std::vector<Rgb> ChannelColors(const XVisualInfo& visual) {
    const int red = ShiftOf(visual.red_mask).bits;
    const int green = ShiftOf(visual.green_mask).bits;
    const int blue = ShiftOf(visual.blue_mask).bits;
    std::vector<Rgb> colors;
    for (unsigned g = 0; g < (1u << green); ++g) {
        for (unsigned r = 0; r < (1u << red); ++r) {
            for (unsigned b = 0; b < (1u << blue); ++b) {
                colors.push_back(
                    {ChannelLevel(r, red), ChannelLevel(g, green), ChannelLevel(b, blue)});
            }
        }
    }
    return colors;
}

}  // namespace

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
    if (m_visual.c_class == DirectColor) {
        m_ownColormap = NewRampColormap(Get(), Root(), m_visual);
        m_colormap = m_ownColormap.Get();
    }

    // Pictures come in the server's own 32-bit layout where it has one; a
    // 16-bit or 24-bit-packed visual takes them as Bgrx and converts.
    art::PixelFormat format = art::PixelFormat::Bgrx;
    if (ComposesPixels()) {
        if (const auto exact = art::FormatForVisual(static_cast<std::uint32_t>(m_visual.red_mask),
                                                    static_cast<std::uint32_t>(m_visual.green_mask),
                                                    static_cast<std::uint32_t>(m_visual.blue_mask),
                                                    ImageByteOrder(Get()) == MSBFirst)) {
            format = *exact;
        }
    }
    const int depth = ComposesPixels() ? m_visual.depth : std::min(m_visual.depth, 8);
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

unsigned long XDisplay::ComposedPixel(Rgb color) const {
    auto place = [](std::uint8_t value, unsigned long mask) {
        const ChannelShift s = ShiftOf(mask);
        const unsigned long v = value;
        return (s.shift >= 0 ? v << s.shift : v >> -s.shift) & mask;
    };
    return place(color.r, m_visual.red_mask) | place(color.g, m_visual.green_mask) |
           place(color.b, m_visual.blue_mask);
}

namespace {

std::uint32_t KeyOf(Rgb color) {
    return std::uint32_t{color.r} << 16 | std::uint32_t{color.g} << 8 | color.b;
}

Rgb ColorOfCell(const XColor& cell) {
    return {static_cast<std::uint8_t>(cell.red >> 8), static_cast<std::uint8_t>(cell.green >> 8),
            static_cast<std::uint8_t>(cell.blue >> 8)};
}

}  // namespace

void XDisplay::TakeStockOfCells() {
    if (m_stockTaken) {
        return;
    }
    m_stockTaken = true;
    Display* d = Get();
    const int cells = std::min(m_visual.colormap_size, 256);
    // The free cells: taken one by one as writable cells until none is
    // left, and given back at once.
    std::vector<unsigned long> free;
    unsigned long pixel = 0;
    while (static_cast<int>(free.size()) < cells &&
           XAllocColorCells(d, m_colormap, False, nullptr, 0, &pixel, 1) != 0) {
        free.push_back(pixel);
        m_wasFree[pixel & 0xFF] = true;
    }
    if (!free.empty()) {
        XFreeColors(d, m_colormap, free.data(), static_cast<int>(free.size()), 0);
    }
    m_cellBudget = static_cast<int>(free.size()) / 2;
    // The cells other clients share read-only are shared with them too,
    // which takes no free cell: asked for by its colour, such a cell comes
    // back itself. A writable cell cannot be shared; asking for its colour
    // takes a free cell, which goes back.
    std::vector<XColor> taken;
    for (int i = 0; i < cells; ++i) {
        if (!m_wasFree[static_cast<std::size_t>(i)]) {
            XColor cell{};
            cell.pixel = static_cast<unsigned long>(i);
            taken.push_back(cell);
        }
    }
    XQueryColors(d, m_colormap, taken.data(), static_cast<int>(taken.size()));
    for (XColor cell : taken) {
        cell.flags = DoRed | DoGreen | DoBlue;
        if (XAllocColor(d, m_colormap, &cell) == 0) {
            continue;
        }
        if (m_wasFree[cell.pixel & 0xFF] && !m_held[cell.pixel & 0xFF]) {
            XFreeColors(d, m_colormap, &cell.pixel, 1, 0);
            continue;
        }
        Hold(cell);
    }
}

void XDisplay::Hold(const XColor& cell) {
    const Rgb color = ColorOfCell(cell);
    m_allocated.emplace(KeyOf(color), cell.pixel);
    if (!m_held[cell.pixel & 0xFF]) {
        m_held[cell.pixel & 0xFF] = true;
        m_heldCells.push_back({cell.pixel, color});
    }
}

unsigned long XDisplay::PixelOf(Rgb color) {
    if (ComposesPixels()) {
        return ComposedPixel(color);
    }
    const std::uint32_t key = KeyOf(color);
    if (const auto found = m_allocated.find(key); found != m_allocated.end()) {
        return found->second;
    }
    TakeStockOfCells();
    if (m_cellsTaken < m_cellBudget) {
        XColor wanted{};
        wanted.red = static_cast<unsigned short>(color.r * 257);
        wanted.green = static_cast<unsigned short>(color.g * 257);
        wanted.blue = static_cast<unsigned short>(color.b * 257);
        wanted.flags = DoRed | DoGreen | DoBlue;
        if (XAllocColor(Get(), m_colormap, &wanted) != 0) {
            if (m_wasFree[wanted.pixel & 0xFF] && !m_held[wanted.pixel & 0xFF]) {
                ++m_cellsTaken;
            }
            Hold(wanted);
            m_allocated.emplace(key, wanted.pixel);
            return wanted.pixel;
        }
    }
    const unsigned long nearest = NearestHeldCell(color);
    m_allocated.emplace(key, nearest);
    return nearest;
}

unsigned long XDisplay::NearestHeldCell(Rgb color) const {
    // Past its share, or with the colormap full, a colour takes the cell
    // the program holds whose colour lies nearest; a held cell cannot
    // change under it.
    unsigned long best = BlackPixel(Get(), m_screen);
    long bestDistance = -1;
    for (const HeldCell& cell : m_heldCells) {
        const long dr = long{cell.color.r} - color.r;
        const long dg = long{cell.color.g} - color.g;
        const long db = long{cell.color.b} - color.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = cell.pixel;
        }
    }
    return best;
}

void XDisplay::HoldPictureColors() {
    if (IsTrueColor()) {
        return;
    }
    if (ComposesPixels()) {
        if (m_decode.paletteDisplay) {
            m_decode.palette = std::make_shared<std::vector<Rgb>>(ChannelColors(m_visual));
        }
        return;
    }
    TakeStockOfCells();
    // What is left of the share goes to an even spread of colours, as many
    // levels of green as of red and at least as many as of blue, so every
    // picture dithers to the same cells whichever is drawn first.
    const int left = std::max(m_cellBudget - m_cellsTaken, 0);
    int levels[3] = {1, 1, 1};  // green, red, blue
    for (bool grown = true; grown;) {
        grown = false;
        for (int& l : levels) {
            const int product = levels[0] * levels[1] * levels[2];
            if (product / l * (l + 1) <= left && l < 6) {
                ++l;
                grown = true;
            }
        }
    }
    auto level = [](int i, int count) {
        return static_cast<std::uint8_t>(count > 1 ? i * 255 / (count - 1) : 0);
    };
    for (int g = 0; g < levels[0]; ++g) {
        for (int r = 0; r < levels[1]; ++r) {
            for (int b = 0; b < levels[2]; ++b) {
                PixelOf({level(r, levels[1]), level(g, levels[0]), level(b, levels[2])});
            }
        }
    }
    auto palette = std::make_shared<std::vector<Rgb>>();
    for (const HeldCell& cell : m_heldCells) {
        palette->push_back(cell.color);
    }
    m_decode.palette = std::move(palette);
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
