#include "tests/rendering/rendered_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <map>

#include "ui/x11/x_display.h"

namespace teklo::testing {

RenderedWindow::RenderedWindow(int depth)
    : m_depth(depth),
      m_session(depth),
      m_displayEnv("DISPLAY", m_session.Display().c_str()),
      m_scheduler(&m_application) {
    m_settings.Pattern = "hh:mm:ss";
    m_host = std::make_unique<ui::x11::XHost>(m_application, m_colors);
    m_host->ReserveColors(app::TextColors(m_colors));
    m_form = std::make_unique<app::TForm1>(
        m_application, m_host->Context().fonts, m_colors, m_scheduler, m_clock,
        [this] { return m_settings; }, m_host->Context().display.DecodeSettings(), 96, 13);
    ui::x11::XFormWindow& window = m_host->MainWindow(*m_form);
    window.Show();
    Display* d = m_host->Context().display.Get();
    for (int i = 0; i < 300; ++i) {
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
    m_host->Context().loop.ProcessPending();
    ui::x11::XDisplay& display = m_host->Context().display;
    Display* d = display.Get();
    const int width = m_form->ClientWidth();
    const int height = m_form->ClientHeight();
    XImage* image =
        XGetImage(d, m_host->MainWindow(*m_form).ClientArea(), 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    art::RgbImage out{width, height, {}};
    if (image == nullptr) {
        return out;
    }
    const XVisualInfo& visual = display.VisualInfo();
    std::map<unsigned long, Rgb> colormap;
    auto channel = [](unsigned long pixel, unsigned long mask) {
        const ui::x11::ChannelShift s = ui::x11::ShiftOf(mask);
        const unsigned long v = (pixel & mask);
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
            if (visual.c_class == TrueColor) {
                out.pixels.push_back({channel(pixel, visual.red_mask),
                                      channel(pixel, visual.green_mask),
                                      channel(pixel, visual.blue_mask)});
                continue;
            }
            auto found = colormap.find(pixel);
            if (found == colormap.end()) {
                XColor color{};
                color.pixel = pixel;
                XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &color);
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
