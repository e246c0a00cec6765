#include "ui/x11/x_hint_window.h"

#include "ui/x11/x_host.h"
#include "ui/x11/x_properties.h"

namespace teklo::ui::x11 {

namespace {

constexpr int kPaddingX = 4;  // pixels between the border and the text
constexpr int kPaddingY = 2;  // pixels

}  // namespace

XHintWindow::XHintWindow(XHost& host) : m_host(host) {
    XDisplay& display = host.Display();
    Display* d = display.Get();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.colormap = display.GetColormap();
    attributes.border_pixel = display.PixelOf(host.Colors().Get(clInfoText & 0xFF));
    attributes.background_pixel = display.PixelOf(host.Colors().Get(clInfoBk & 0xFF));
    attributes.event_mask = ExposureMask;
    m_window = WindowHandle(d, XCreateWindow(d, display.Root(), 0, 0, 1, 1, 1, display.Depth(),
                                             InputOutput, display.GetVisual(),
                                             CWOverrideRedirect | CWSaveUnder | CWColormap |
                                                 CWBorderPixel | CWBackPixel | CWEventMask,
                                             &attributes));
    SetAtoms(display, m_window.Get(), "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_TOOLTIP"});
    host.Loop().Register(m_window.Get(), *this);
}

XHintWindow::~XHintWindow() {
    m_host.Loop().Unregister(m_window.Get());
}

void XHintWindow::Show(std::string_view text, TPoint screenPos) {
    const TFont& font = m_host.HintFont();
    m_text = text;
    m_size = {TextWidth(m_text, font, m_host.Fonts()) + 2 * kPaddingX,
              m_host.Fonts().LineHeight(font) + 2 * kPaddingY};
    const int outerWidth = m_size.Width + 2;  // the border
    const int outerHeight = m_size.Height + 2;
    const TRect monitor = m_host.Display().MonitorAt(screenPos);
    const int x = std::max(monitor.Left, std::min(screenPos.X, monitor.Right - outerWidth));
    const int y = std::max(monitor.Top, std::min(screenPos.Y, monitor.Bottom - outerHeight));
    Display* d = m_host.Display().Get();
    XMoveResizeWindow(d, m_window.Get(), x, y, static_cast<unsigned>(m_size.Width),
                      static_cast<unsigned>(m_size.Height));
    XMapRaised(d, m_window.Get());
    m_shown = true;
    Draw();
}

void XHintWindow::Hide() {
    if (m_shown) {
        XUnmapWindow(m_host.Display().Get(), m_window.Get());
        m_shown = false;
    }
}

void XHintWindow::Draw() {
    if (!m_shown) {
        return;
    }
    XDisplay& display = m_host.Display();
    const PixmapHandle back = NewBackBuffer(display, m_window.Get(), m_size);
    XCanvas canvas(display, m_host.Fonts(), m_host.Pictures(), back.Get());
    const TRect all{0, 0, m_size.Width, m_size.Height};
    canvas.FillRect(all, m_host.Colors().Get(clInfoBk & 0xFF));
    const TFont& font = m_host.HintFont();
    DrawTextLine(canvas, {kPaddingX, kPaddingY}, m_text, font, m_host.Fonts(),
                 m_host.Colors().Get(clInfoText & 0xFF), all);
    canvas.CopyTo(m_window.Get(), all);
}

void XHintWindow::HandleEvent(const XEvent& event) {
    if (event.type == Expose && event.xexpose.count == 0) {
        Draw();
    }
}

}  // namespace teklo::ui::x11
