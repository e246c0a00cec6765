#include "ui/x11/x_menu_window.h"

#include <time.h>

#include "ui/popup_menu.h"
#include "ui/x11/x_input.h"
#include "ui/x11/x_properties.h"

namespace teklo::ui::x11 {

namespace {

// The menu's input in menu pixels. The menu holds the pointer, so its
// pointer events come with their screen points, and the menu's own
// follow from where it stands; key events have no point.
std::optional<InputEvent> MenuInput(Display* display, const XEvent& event, TPoint origin) {
    std::optional<InputEvent> input = TranslateInput(display, event);
    if (input && input->kind != InputEvent::Kind::KeyDown &&
        input->kind != InputEvent::Kind::KeyUp) {
        input->point = {input->screen.X - origin.X, input->screen.Y - origin.Y};
    }
    return input;
}

}  // namespace

XMenuWindow::XMenuWindow(const XContext& context)
    : m_context(context), m_look(SystemMenuLook(context.display.PixelsPerInch(), context.colors)) {}

XMenuWindow::~XMenuWindow() {
    Close();
    if (const auto pending = m_pendingPick.lock()) {
        *pending = nullptr;
    }
}

void XMenuWindow::Present(TPopupMenu& menu, TPoint screen, MenuClosed closed) {
    if (m_view) {
        return;  // one menu at a time; the open one keeps the input
    }
    m_look = SystemMenuLook(m_context.display.PixelsPerInch(), m_context.colors);
    const TMenuView& view = m_view.emplace(menu, m_context.fonts, m_look);
    m_menu = &menu;
    m_closed = std::move(closed);
    const TRect monitor = m_context.display.MonitorAt(screen);
    if (view.Layout().rows.empty() ||
        !Open(PlaceMenu(view.Size(), screen, menu.Alignment(), monitor))) {
        Finish(std::nullopt);
        return;
    }
    Show();
}

void XMenuWindow::Forget(const TPopupMenu& menu) {
    if (m_menu == &menu) {
        Close();
    }
    if (const auto pending = m_pendingPick.lock(); pending && *pending == &menu) {
        *pending = nullptr;
    }
}

void XMenuWindow::Finish(std::optional<std::size_t> picked) {
    MenuClosed closed = std::move(m_closed);
    // The pick goes to its menu only while the menu is there: a menu that
    // goes before the posted pick runs is forgotten by then.
    auto pending = std::make_shared<const TPopupMenu*>(m_menu);
    m_pendingPick = pending;
    Close();
    m_context.loop.Post([pending = std::move(pending), closed = std::move(closed), picked] {
        if (*pending != nullptr && closed) {
            closed(picked);
        }
    });
}

bool XMenuWindow::Open(TPoint origin) {
    XDisplay& display = m_context.display;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    // The structure events tell of another client taking the window away.
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | StructureNotifyMask;
    const TSize size = m_view->Size();
    m_origin = origin;
    m_window = NewWindow(
        display, TRect::Bounds(origin.X, origin.Y, size.Width, size.Height), 0, attributes,
        CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWBorderPixel | CWEventMask);
    SetAtoms(display, m_window.Get(), "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_POPUP_MENU"});
    SetProgramClass(display, m_window.Get());
    m_back.emplace(m_context, m_window.Get(), size);
    m_context.loop.Register(m_window.Get(), *this);
    XMapRaised(display.Get(), m_window.Get());
    XSync(display.Get(), False);
    return Grab();
}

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

void XMenuWindow::Close() {
    Display* d = m_context.display.Get();
    m_back.reset();
    if (m_window) {
        XUngrabKeyboard(d, CurrentTime);
        XUngrabPointer(d, CurrentTime);
        m_context.loop.Unregister(m_window.Get());
        m_window.Reset();
        XFlush(d);
    }
    m_view.reset();
    m_menu = nullptr;
    m_closed = nullptr;
}

void XMenuWindow::Show() {
    m_back->Show(m_back->Bounds(), [this](Canvas& canvas, const TRect&) { m_view->Paint(canvas); });
}

void XMenuWindow::HandleEvent(const XEvent& event) {
    if (!m_view || m_view->Closed()) {
        return;
    }
    if (TakenAway(m_context.display, m_window.Get(), event)) {
        // Its grabs went with it: the menu closes as dismissed, so that
        // the program takes input and opens menus again.
        if (event.type == DestroyNotify) {
            ForgetDestroyed(m_context.loop, m_window);
        }
        Finish(std::nullopt);
        return;
    }
    if (event.type == Expose) {
        if (event.xexpose.count == 0) {
            Show();
        }
        return;
    }
    const std::optional<InputEvent> input = MenuInput(m_context.display.Get(), event, m_origin);
    if (!input) {
        return;
    }
    const bool changed = m_view->Handle(*input);
    if (m_view->Closed()) {
        Finish(m_view->Picked());
    } else if (changed) {
        Show();
    }
}

}  // namespace teklo::ui::x11
