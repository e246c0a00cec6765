/*
 * Starts the clock's main window on a virtual X server and reads back what it shows. The
 * constructor's member order matters: the session starts first, then an optional client grabs free
 * colour cells, then DISPLAY is set, then the DPI resource is written before the host connects,
 * and only then are the form and window built and mapped. Capture and CaptureWindow first let the
 * host handle pending work, then pass a window and size to Read. Read turns each server pixel into
 * RGB, either from the visual's masks or, on other visual classes, by asking the window's
 * colormap.
 */
#include "tests/rendering/rendered_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <map>

#include "app/window_layout.h"
#include "ui/scaling.h"
#include "ui/x11/x_display.h"

namespace teklo::testing {

// The values are the server's raw pixels, not turned into colours, so on an 8-bit screen they are
// colormap indices.
std::vector<unsigned long> PixelValues(Display* display, Drawable drawable, const ui::TRect& area) {
    std::vector<unsigned long> values;
    XImage* image =
        XGetImage(display, drawable, area.Left, area.Top, static_cast<unsigned>(area.Width()),
                  static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
    // XGetImage fails, for example, when the area reaches outside the drawable; callers then get
    // an empty vector.
    if (image == nullptr) {
        return values;
    }
    values.reserve(static_cast<std::size_t>(area.Width() * area.Height()));
    for (int y = 0; y < area.Height(); ++y) {
        for (int x = 0; x < area.Width(); ++x) {
            values.push_back(XGetPixel(image, x, y));
        }
    }
    XDestroyImage(image);
    return values;
}

namespace {

// The host, connected once the server's Xft.dpi resource says
// `pixelsPerInch`.
std::unique_ptr<ui::x11::XHost> ConnectAt(const std::string& display, int pixelsPerInch,
                                          const SystemColors& colors) {
    // At 96 the server's resources are left alone. Otherwise PropModeReplace overwrites the whole
    // RESOURCE_MANAGER string with this single line, on a separate connection.
    if (pixelsPerInch != 96) {
        Display* setup = XOpenDisplay(display.c_str());
        const std::string resources = "Xft.dpi:\t" + std::to_string(pixelsPerInch) + "\n";
        XChangeProperty(setup, DefaultRootWindow(setup), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
        // The sync makes the property land on the server before this connection closes and the
        // host's own connection reads it.
        XSync(setup, False);
        XCloseDisplay(setup);
    }
    // DISPLAY is already set here, because m_displayEnv is declared, and so built, before m_host.
    return std::make_unique<ui::x11::XHost>(colors);
}

// A connection that holds every free cell of the default colormap.
ui::x11::DisplayHandle TakeFreeCells(const std::string& display) {
    // The connection is returned and kept open, because its cells are freed when it closes. If the
    // display cannot be opened, the empty handle is returned as it is.
    ui::x11::DisplayHandle holder(XOpenDisplay(display.c_str()));
    if (holder) {
        Display* d = holder.get();
        unsigned long pixel = 0;
        // Takes one cell per call until the server refuses, so no free cell is left for the
        // program.
        while (XAllocColorCells(d, DefaultColormap(d, DefaultScreen(d)), False, nullptr, 0, &pixel,
                                1) != 0) {
        }
        // Makes sure the cells are taken before the program's own connection opens.
        XSync(d, False);
    }
    return holder;
}

}  // namespace

// Members start in declaration order, so m_cellHolder takes the cells before m_host connects.
RenderedWindow::RenderedWindow(int depth, int pixelsPerInch, int visualClass, bool freeCellsTaken)
    : m_depth(depth),
      m_session(depth, {}, "640x900", visualClass),
      m_cellHolder(freeCellsTaken ? TakeFreeCells(m_session.Display()) : nullptr),
      m_displayEnv("DISPLAY", m_session.Display().c_str()),
      m_host(ConnectAt(m_session.Display(), pixelsPerInch, m_colors)),
      m_menus(m_host->NewMenuWindow()),
      m_errorBox(m_host->NewMessageBox()),
      m_application(m_errorBox.get()),
      m_scheduler(&m_application) {
    m_settings.Pattern = "hh:mm:ss";
    // Reserves the text colours before the form is built.
    m_host->ReserveColors(app::TextColors(m_colors));
    // The scale as the program takes it: the height of "0" in the window
    // font on this screen.
    const int ppi = m_host->PixelsPerInch();
    ui::TFont windowFont;
    windowFont.Height = ui::ScreenFontHeight(app::kFormFontHeight, ppi);
    const int textHeight = m_host->Metrics().LineHeight(windowFont);
    m_form = std::make_unique<app::TForm1>(
        m_application, *m_menus, m_host->Context().fonts, m_colors, m_scheduler, m_clock,
        [this] { return m_settings; }, m_host->Context().display.DecodeSettings(), ppi, textHeight);
    ui::x11::XFormWindow& window = m_window.emplace(*m_host, *m_form).Window();
    window.Show();
    Display* d = m_host->Context().display.Get();
    // Polls for at most 3000 × 10 ms, about 30 seconds. If the window never becomes viewable, the
    // constructor returns anyway.
    for (int i = 0; i < 3000; ++i) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(d, window.Id(), &attributes);
        if (attributes.map_state == IsViewable) {
            break;
        }
        struct timespec pause {
            0, 10000000
        };
        nanosleep(&pause, nullptr);
    }
}

art::RgbImage RenderedWindow::Capture() {
    m_host->ProcessPending(m_application);
    return Read(MainWindow().ClientArea(), m_form->ClientWidth(), m_form->ClientHeight());
}

art::RgbImage RenderedWindow::CaptureWindow() {
    m_host->ProcessPending(m_application);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_host->Context().display.Get(), MainWindow().Id(), &attributes);
    // Uses the window's full size from the server, so the caption bar and frame are included.
    return Read(MainWindow().Id(), attributes.width, attributes.height);
}

art::RgbImage RenderedWindow::Read(Window window, int width, int height) {
    ui::x11::XDisplay& display = m_host->Context().display;
    Display* d = display.Get();
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // On failure the width and height are still set but pixels stays empty, which tests detect by
    // its size.
    art::RgbImage out{width, height, {}};
    if (image == nullptr) {
        return out;
    }
    const XVisualInfo& visual = display.VisualInfo();
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, window, &attributes);
    std::map<unsigned long, Rgb> colormap;
    auto channel = [](unsigned long pixel, unsigned long mask) {
        const ui::x11::ChannelShift s = ui::x11::ShiftOf(mask);
        const unsigned long v = (pixel & mask);
        // ShiftOf puts the channel's top bit at bit 7. For a 5-bit red mask 0xF800 with shift 8,
        // the pixel 0x8000 gives 0x80, and 0x80 | 0x80 >> 5 = 0x84 (132).
        const unsigned long top = s.shift >= 0 ? v >> s.shift : v << -s.shift;
        // Repeat the channel's bits below it so 5 bits of 31 read as 255.
        unsigned long value = top & 0xFF;
        if (s.bits < 8) {
            value |= value >> s.bits;
        }
        return static_cast<std::uint8_t>(value);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Any other class, DirectColor included, goes through the colormap.
            if (visual.c_class == TrueColor) {
                out.pixels.push_back({channel(pixel, visual.red_mask),
                                      channel(pixel, visual.green_mask),
                                      channel(pixel, visual.blue_mask)});
                continue;
            }
            // Each distinct pixel value is queried only once; XColor's 16-bit channels keep their
            // high byte.
            auto found = colormap.find(pixel);
            if (found == colormap.end()) {
                XColor color{};
                color.pixel = pixel;
                // Uses the window's own colormap, which may differ from the default one.
                XQueryColor(d, attributes.colormap, &color);
                found = colormap
                            .emplace(pixel, Rgb{static_cast<std::uint8_t>(color.red >> 8),
                                                static_cast<std::uint8_t>(color.green >> 8),
                                                static_cast<std::uint8_t>(color.blue >> 8)})
                            .first;
            }
            out.pixels.push_back(found->second);
        }
    }
    XDestroyImage(image);
    return out;
}

}  // namespace teklo::testing
