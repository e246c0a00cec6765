/*
 * Shows the tooltip: a small override-redirect window sized to one line of text plus padding and
 * border, placed by PlaceHint for the pointer within the monitor that holds it, and drawn through
 * an off-screen buffer made anew at each showing. The constructor makes the window hidden and
 * registers it with the event loop. Show sizes, places, maps and draws it, and exposures redraw it
 * from the kept text. If another client destroys the window, the handle and buffer are dropped and
 * the next Show makes the window again.
 */
#include "ui/x11/x_hint_window.h"

#include <algorithm>

#include "ui/system_fonts.h"
#include "ui/x11/x_properties.h"

namespace teklo::ui::x11 {

namespace {

constexpr int kPaddingX = 4;  // pixels between the border and the text
constexpr int kPaddingY = 2;  // pixels
constexpr int kBorder = 1;    // pixels

}  // namespace

XHintWindow::XHintWindow(const XContext& context, const HintSettings& settings)
    : m_context(context),
      m_settings(settings),
      m_font(SmallUiFont(context.display.PixelsPerInch())) {
    MakeWindow();
}

void XHintWindow::MakeWindow() {
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or placing the tooltip; save-under
    // asks the server to keep what lies beneath so hiding it need not make other windows repaint.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.border_pixel = m_context.display.PixelOf(TextColor());
    attributes.background_pixel = m_context.display.PixelOf(Background());
    // The structure events tell of another client destroying the window.
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    // Made at 1x1 at the origin: Show sets the real place and size before each mapping.
    m_window =
        NewWindow(m_context.display, {0, 0, 1, 1}, kBorder, attributes,
                  CWOverrideRedirect | CWSaveUnder | CWBorderPixel | CWBackPixel | CWEventMask);
    // Marks the window as a tooltip for window managers and compositors that read the EWMH window
    // type.
    SetAtoms(m_context.display, m_window.Get(), "_NET_WM_WINDOW_TYPE",
             {"_NET_WM_WINDOW_TYPE_TOOLTIP"});
    // Registration routes this window's Expose and DestroyNotify events to HandleEvent.
    m_context.loop.Register(m_window.Get(), *this);
}

XHintWindow::~XHintWindow() {
    // The destructor body runs before the members are destroyed, so the loop forgets the window
    // before the handle frees it.
    m_context.loop.Unregister(m_window.Get());
}

Rgb XHintWindow::Background() const {
    return ResolveTextColor(m_settings.HintColor, m_context.colors);
}

Rgb XHintWindow::TextColor() const {
    return ResolveTextColor(clInfoText, m_context.colors);
}

TRect XHintWindow::Show(std::string_view text, TPoint pointer) {
    if (!m_window) {
        MakeWindow();
    }
    m_text = text;
    // The window's own size excludes its X border. For example, text 60 wide with a 13-pixel line
    // gives 68x17; PlaceHint gets 70x19 with the border, and those are the bounds returned.
    const TSize size{TextWidth(m_text, m_font, m_context.fonts) + 2 * kPaddingX,
                     m_context.fonts.LineHeight(m_font) + 2 * kPaddingY};
    const TRect bounds = PlaceHint({size.Width + 2 * kBorder, size.Height + 2 * kBorder}, pointer,
                                   m_context.display.MonitorAt(pointer));
    Display* d = m_context.display.Get();
    XDisplay& display = m_context.display;
    // The colours are read at every showing, so a changed HintColor shows
    // from the next tooltip on.
    XSetWindowBorder(d, m_window.Get(), display.PixelOf(TextColor()));
    XSetWindowBackground(d, m_window.Get(), display.PixelOf(Background()));
    XMoveResizeWindow(d, m_window.Get(), bounds.Left, bounds.Top, static_cast<unsigned>(size.Width),
                      static_cast<unsigned>(size.Height));
    // The buffer is remade to match the new size; the old buffer is freed when the pointer is
    // replaced.
    m_back = std::make_unique<XBackBuffer>(m_context, m_window.Get(), size);
    XMapRaised(d, m_window.Get());
    // Set before Draw, which paints nothing while the tooltip is not shown.
    m_shown = true;
    Draw();
    return bounds;
}

void XHintWindow::Hide() {
    if (m_shown) {
        XUnmapWindow(m_context.display.Get(), m_window.Get());
        m_shown = false;
    }
}

void XHintWindow::Draw() {
    if (!m_shown || !m_back) {
        return;
    }
    // Each draw fills the whole buffer with the background and writes the text at the padding
    // offset, so no earlier text stays behind.
    m_back->Show(m_back->Bounds(), [this](Canvas& canvas, const TRect& all) {
        canvas.FillRect(all, Background());
        DrawTextLine(canvas, {kPaddingX, kPaddingY}, m_text, m_font, m_context.fonts, TextColor(),
                     all);
    });
}

void XHintWindow::HandleEvent(const XEvent& event) {
    // Only the last Expose of a series (count 0) redraws, because one draw covers the whole
    // window.
    if (event.type == Expose && event.xexpose.count == 0) {
        Draw();
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == m_window.Get()) {
        // Another client destroyed it: the next showing makes it again.
        ForgetDestroyed(m_context.loop, m_window);
        m_back.reset();
        m_shown = false;
    }
}

}  // namespace teklo::ui::x11
