#include "ui/x11/x_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/system_fonts.h"
#include "ui/x11/x_properties.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

namespace {

constexpr int kMargin = 12;        // pixels around the text
constexpr int kButtonWidth = 75;   // pixels
constexpr int kButtonHeight = 23;  // pixels
constexpr int kMinWidth = 180;     // pixels
constexpr Rgb kFace{240, 240, 240};
constexpr Rgb kShadow{160, 160, 160};
constexpr Rgb kText{0, 0, 0};

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find('\n', from);
        lines.emplace_back(text.substr(from, end - from));
        if (end == std::string_view::npos) {
            return lines;
        }
        from = end + 1;
    }
}

}  // namespace

XMessageBox::XMessageBox(const XContext& context, const TApplication& application)
    : m_context(context),
      m_application(application),
      m_font(SmallUiFont(context.display.PixelsPerInch())) {}

TRect XMessageBox::ButtonRect() const {
    return TRect::Bounds((m_size.Width - kButtonWidth) / 2, m_size.Height - kMargin - kButtonHeight,
                         kButtonWidth, kButtonHeight);
}

void XMessageBox::ShowError(std::string_view caption, std::string_view message) {
    XDisplay& display = m_context.display;
    Display* d = display.Get();
    const TFont& font = m_font;
    m_lines = SplitLines(message);
    int textWidth = 0;
    for (const std::string& line : m_lines) {
        textWidth = std::max(textWidth, TextWidth(line, font, m_context.fonts));
    }
    const int lineHeight = m_context.fonts.LineHeight(font);
    m_size = {std::max(kMinWidth, textWidth + 2 * kMargin),
              kMargin + static_cast<int>(m_lines.size()) * lineHeight + kMargin + kButtonHeight +
                  kMargin};
    const TForm* owner = m_application.MainForm();
    const TRect monitor = display.MonitorAt(owner != nullptr ? owner->ClientOrigin() : TPoint{});
    const int x = monitor.Left + (monitor.Width() - m_size.Width) / 2;
    const int y = monitor.Top + (monitor.Height() - m_size.Height) / 2;

    XSetWindowAttributes attributes{};
    attributes.colormap = display.GetColormap();
    attributes.background_pixel = display.PixelOf(kFace);
    attributes.border_pixel = 0;
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | StructureNotifyMask;
    m_window = WindowHandle(
        d, XCreateWindow(d, display.Root(), x, y, static_cast<unsigned>(m_size.Width),
                         static_cast<unsigned>(m_size.Height), 0, display.Depth(), InputOutput,
                         display.GetVisual(),
                         CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes));
    const Window window = m_window.Get();
    SetTextProperty(display, window, XA_WM_NAME, caption);
    SetUtf8Property(display, window, "_NET_WM_NAME", caption);
    SetProgramClass(display, window);
    SetAtoms(display, window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
    SetAtoms(display, window, "_NET_WM_STATE", {"_NET_WM_STATE_MODAL"});
    if (m_owner != 0) {
        XSetTransientForHint(d, window, m_owner);
    }
    XSizeHints size{};
    size.flags = PPosition | PMinSize | PMaxSize;
    size.x = x;
    size.y = y;
    size.min_width = size.max_width = m_size.Width;
    size.min_height = size.max_height = m_size.Height;
    XSetWMNormalHints(d, window, &size);
    Atom protocols[] = {display.Intern("WM_DELETE_WINDOW")};
    XSetWMProtocols(d, window, protocols, 1);

    m_closed = false;
    m_pressedOnButton = false;
    m_context.loop.Register(window, *this);
    XMapRaised(d, window);
    m_context.loop.RunUntil([this] { return m_closed; });
    m_context.loop.Unregister(window);
    m_window.Reset();
    XFlush(d);
}

void XMessageBox::Draw() {
    if (!m_window) {
        return;
    }
    XDisplay& display = m_context.display;
    const PixmapHandle back = NewBackBuffer(display, m_window.Get(), m_size);
    XCanvas canvas(display, m_context.fonts, m_context.pictures, back.Get());
    const TRect all{0, 0, m_size.Width, m_size.Height};
    canvas.FillRect(all, kFace);
    const TFont& font = m_font;
    const int lineHeight = m_context.fonts.LineHeight(font);
    int y = kMargin;
    for (const std::string& line : m_lines) {
        DrawTextLine(canvas, {kMargin, y}, line, font, m_context.fonts, kText, all);
        y += lineHeight;
    }
    const TRect button = ButtonRect();
    canvas.FillRect(button, kShadow);
    canvas.FillRect({button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1}, kFace);
    const std::string_view ok = "OK";
    const int okWidth = TextWidth(ok, font, m_context.fonts);
    canvas.DrawText({button.Left + (button.Width() - okWidth) / 2,
                     button.Top + (button.Height() - lineHeight) / 2},
                    ok, font, kText, button);
    canvas.CopyTo(m_window.Get(), all);
}

void XMessageBox::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0) {
                Draw();
            }
            break;
        case ButtonPress:
            m_pressedOnButton = event.xbutton.button == Button1 &&
                                ButtonRect().Contains(TPoint{event.xbutton.x, event.xbutton.y});
            break;
        case ButtonRelease:
            if (event.xbutton.button == Button1 && m_pressedOnButton &&
                ButtonRect().Contains(TPoint{event.xbutton.x, event.xbutton.y})) {
                m_closed = true;
            }
            m_pressedOnButton = false;
            break;
        case KeyPress: {
            XKeyEvent key = event.xkey;
            const KeySym keysym = XLookupKeysym(&key, 0);
            if (keysym == XK_Return || keysym == XK_KP_Enter || keysym == XK_Escape ||
                keysym == XK_space) {
                m_closed = true;
            }
            break;
        }
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) ==
                m_context.display.Intern("WM_DELETE_WINDOW")) {
                m_closed = true;
            }
            break;
        case MapNotify:
            XSetInputFocus(m_context.display.Get(), m_window.Get(), RevertToParent, CurrentTime);
            break;
        default:
            break;
    }
}

}  // namespace teklo::ui::x11
