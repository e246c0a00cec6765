#include "ui/x11/x_menu_window.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <time.h>

#include "ui/menu_item.h"
#include "ui/popup_menu.h"
#include "ui/x11/key_meaning.h"
#include "ui/system_fonts.h"
#include "ui/x11/x_properties.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

namespace {

constexpr Rgb kBorder{128, 128, 128};
constexpr Rgb kEtchDark{160, 160, 160};
constexpr Rgb kEtchLight{255, 255, 255};

std::optional<std::size_t> IndexOf(const std::vector<std::unique_ptr<TMenuItem>>& items,
                                   const TMenuItem* wanted) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

XMenuWindow::XMenuWindow(const XContext& context)
    : m_context(context), m_font(MenuFont(context.display.PixelsPerInch())) {}

bool XMenuWindow::Grab() {
    Display* d = m_context.display.Get();
    // Another client may hold the pointer for a moment (a window manager
    // ending a drag): a few tries, then the menu stays closed.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int pointer = XGrabPointer(d, m_window.Get(), False,
                                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (pointer == GrabSuccess) {
            if (XGrabKeyboard(d, m_window.Get(), False, GrabModeAsync, GrabModeAsync,
                              CurrentTime) == GrabSuccess) {
                return true;
            }
            XUngrabPointer(d, CurrentTime);
        }
        struct timespec pause {
            0, 20000000
        };
        nanosleep(&pause, nullptr);
    }
    return false;
}

std::optional<std::size_t> XMenuWindow::Present(TPopupMenu& menu, TPoint screen) {
    if (!m_closed) {
        return std::nullopt;
    }
    XDisplay& display = m_context.display;
    Display* d = display.Get();
    m_menu = &menu;
    m_layout = LayOutMenu(menu.Items(), m_context.fonts, m_font);
    if (m_layout.rows.empty()) {
        return std::nullopt;
    }
    m_tracker = std::make_unique<TMenuTracker>(m_layout);
    m_origin = PlaceMenu(m_layout.size, screen, menu.Alignment(), display.MonitorAt(screen));
    const auto width = static_cast<unsigned>(m_layout.size.Width);
    const auto height = static_cast<unsigned>(m_layout.size.Height);

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.colormap = display.GetColormap();
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    m_window =
        WindowHandle(d, XCreateWindow(d, display.Root(), m_origin.X, m_origin.Y, width, height, 0,
                                      display.Depth(), InputOutput, display.GetVisual(),
                                      CWOverrideRedirect | CWSaveUnder | CWColormap | CWBackPixmap |
                                          CWBorderPixel | CWEventMask,
                                      &attributes));
    SetAtoms(display, m_window.Get(), "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_POPUP_MENU"});
    SetProgramClass(display, m_window.Get());
    m_back = NewBackBuffer(display, m_window.Get(), m_layout.size);
    m_context.loop.Register(m_window.Get(), *this);
    XMapRaised(d, m_window.Get());
    XSync(d, False);
    if (!Grab()) {
        m_context.loop.Unregister(m_window.Get());
        m_window.Reset();
        m_back.Reset();
        return std::nullopt;
    }
    m_closed = false;
    m_picked = nullptr;
    Draw();
    m_context.loop.RunUntil([this] { return m_closed; });

    XUngrabKeyboard(d, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    m_context.loop.Unregister(m_window.Get());
    m_window.Reset();
    m_back.Reset();
    XFlush(d);
    return m_picked != nullptr ? IndexOf(menu.Items(), m_picked) : std::nullopt;
}

void XMenuWindow::Pick(int row) {
    if (m_tracker->CanPick(row)) {
        m_picked = m_layout.rows[static_cast<std::size_t>(row)].item;
        m_closed = true;
    }
}

void XMenuWindow::Draw() {
    if (!m_window) {
        return;
    }
    const SystemColors& colors = m_context.colors;
    const Rgb menuColor = colors.Get(clMenu & 0xFF);
    const Rgb menuText = colors.Get(clMenuText & 0xFF);
    const Rgb highlight = colors.Get(clHighlight & 0xFF);
    const Rgb highlightText = colors.Get(clHighlightText & 0xFF);
    XCanvas canvas(m_context.display, m_context.fonts, m_context.pictures, m_back.Get());
    const TRect all{0, 0, m_layout.size.Width, m_layout.size.Height};
    canvas.FillRect(all, kBorder);
    canvas.FillRect({kMenuBorder, kMenuBorder, all.Right - kMenuBorder, all.Bottom - kMenuBorder},
                    menuColor);
    for (std::size_t i = 0; i < m_layout.rows.size(); ++i) {
        const MenuRow& row = m_layout.rows[i];
        if (row.kind == MenuRowKind::Separator) {
            const TRect line{row.bounds.Left + 1, row.separatorY, row.bounds.Right - 1,
                             row.separatorY + 1};
            canvas.FillRect(line, kEtchDark);
            canvas.FillRect(line.Offset(0, 1), kEtchLight);
            continue;
        }
        const bool lit = static_cast<int>(i) == m_tracker->Highlighted();
        const Rgb background = lit ? highlight : menuColor;
        const Rgb text = lit ? highlightText : menuText;
        canvas.FillRect(row.bounds, background);
        if (row.kind == MenuRowKind::Picture && row.item->Picture()) {
            // The picture's left-out pixels show the row's own background.
            const art::MenuGlyph& glyph = *row.item->Picture();
            for (int y = 0; y < art::MenuGlyph::kSize; ++y) {
                for (int x = 0; x < art::MenuGlyph::kSize; ++x) {
                    if (glyph.IsOpaque(x, y)) {
                        canvas.FillRect(
                            TRect::Bounds(row.pictureBox.Left + x, row.pictureBox.Top + y, 1, 1),
                            glyph.At(x, y));
                    }
                }
            }
        }
        canvas.DrawText(row.captionAt, row.item->Caption(), m_font, text, row.bounds);
        if (!row.shortCutText.empty()) {
            const int width = TextWidth(row.shortCutText, m_font, m_context.fonts);
            canvas.DrawText({row.shortCutRight - width, row.shortCutTop}, row.shortCutText, m_font,
                            text, row.bounds);
        }
    }
    canvas.CopyTo(m_window.Get(), all);
}

void XMenuWindow::HandleEvent(const XEvent& event) {
    if (m_closed) {
        return;
    }
    const int before = m_tracker->Highlighted();
    switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0) {
                Draw();
            }
            return;
        case MotionNotify:
            m_tracker->HoverAt(ToMenu(event.xmotion.x_root, event.xmotion.y_root));
            break;
        case ButtonPress: {
            const TPoint p = ToMenu(event.xbutton.x_root, event.xbutton.y_root);
            if (!TRect{0, 0, m_layout.size.Width, m_layout.size.Height}.Contains(p)) {
                m_closed = true;  // a click outside dismisses the menu
            }
            break;
        }
        case ButtonRelease: {
            const bool pickingButton = event.xbutton.button == Button1 ||
                                       (event.xbutton.button == Button3 &&
                                        m_menu->TrackButton() == TTrackButton::tbRightButton);
            if (pickingButton) {
                Pick(m_tracker->RowAt(ToMenu(event.xbutton.x_root, event.xbutton.y_root)));
            }
            break;
        }
        case KeyPress: {
            const KeyMeaning key = ReadKey(m_context.display.Get(), event.xkey);
            switch (key.keysym) {
                case XK_Up:
                case XK_KP_Up:
                    m_tracker->Up();
                    break;
                case XK_Down:
                case XK_KP_Down:
                    m_tracker->Down();
                    break;
                case XK_Home:
                    m_tracker->Home();
                    break;
                case XK_End:
                    m_tracker->End();
                    break;
                case XK_Return:
                case XK_KP_Enter:
                    Pick(m_tracker->Highlighted());
                    break;
                case XK_Escape:
                    m_closed = true;
                    break;
                default:
                    if (key.character >= 0x20 &&
                        (event.xkey.state & (ControlMask | Mod1Mask)) == 0) {
                        const MenuTyping typed = m_tracker->Type(key.character);
                        if (typed.action == MenuTypingAction::Pick) {
                            Pick(typed.index);
                        }
                    }
                    break;
            }
            break;
        }
        default:
            return;
    }
    if (!m_closed && m_tracker->Highlighted() != before) {
        Draw();
    }
}

}  // namespace teklo::ui::x11
