#include "ui/x11/x_form_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "ui/application.h"
#include "ui/hint_manager.h"
#include "ui/popup_menu.h"
#include "ui/x11/key_meaning.h"
#include "ui/x11/x_host.h"
#include "ui/x11/x_properties.h"

namespace teklo::ui::x11 {

namespace {

// The Motif hints: which decorations the frame draws and which functions
// the window manager offers.
struct MotifHints {
    long flags;
    long functions;
    long decorations;
    long inputMode;
    long status;
};
constexpr long kMotifFunctions = 1L << 0;
constexpr long kMotifDecorations = 1L << 1;
constexpr long kMotifFuncMove = 1L << 2;
constexpr long kMotifDecorBorder = 1L << 1;
constexpr long kMotifDecorTitle = 1L << 3;

constexpr const char* kClassName = "teklo";
constexpr const char* kClassClass = "Teklo";

std::vector<long> IconCardinals(const std::vector<art::IconImage>& icon) {
    std::vector<long> values;
    for (const std::uint32_t v : art::NetWmIconCardinals(icon)) {
        values.push_back(static_cast<long>(v));
    }
    return values;
}

TMouseButton ButtonOf(unsigned button) {
    switch (button) {
        case Button3:
            return TMouseButton::mbRight;
        case Button2:
            return TMouseButton::mbMiddle;
        default:
            return TMouseButton::mbLeft;
    }
}

}  // namespace

XFormWindow::XFormWindow(XHost& host, TForm& form) : m_host(host), m_form(form) {
    XDisplay& display = host.Display();
    Display* d = display.Get();
    XSetWindowAttributes attributes{};
    attributes.colormap = display.GetColormap();
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                            StructureNotifyMask | KeyPressMask | KeyReleaseMask;
    const auto width = static_cast<unsigned>(std::max(form.ClientWidth(), 1));
    const auto height = static_cast<unsigned>(std::max(form.ClientHeight(), 1));

    // The group leader is never mapped; it carries the program's name.
    m_leader = WindowHandle(d, XCreateWindow(d, display.Root(), -100, -100, 1, 1, 0, CopyFromParent,
                                             InputOnly, CopyFromParent, 0, nullptr));
    m_window = WindowHandle(
        d, XCreateWindow(d, display.Root(), form.Left(), form.Top(), width, height, 0,
                         display.Depth(), InputOutput, display.GetVisual(),
                         CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask,
                         &attributes));
    m_back =
        NewBackBuffer(display, m_window.Get(), {static_cast<int>(width), static_cast<int>(height)});
    m_canvas = std::make_unique<XCanvas>(display, host.Fonts(), host.Pictures(), m_back.Get());
    m_colormap = display.GetColormap();
    SetProperties();
    host.Loop().Register(m_window.Get(), *this);
    form.Invalidate();
}

XFormWindow::~XFormWindow() {
    m_host.Loop().Unregister(m_window.Get());
}

void XFormWindow::SetProperties() {
    XDisplay& display = m_host.Display();
    Display* d = display.Get();
    const Window window = m_window.Get();
    const Window leader = m_leader.Get();
    const std::string& title = m_form.Application().Title();
    const std::vector<long> icon = IconCardinals(m_form.Application().Icon());
    char hostName[HOST_NAME_MAX + 1] = {};
    gethostname(hostName, sizeof hostName - 1);

    for (const Window w : {leader, window}) {
        XClassHint classHint{const_cast<char*>(kClassName), const_cast<char*>(kClassClass)};
        XSetClassHint(d, w, &classHint);
        SetCardinals(display, w, "_NET_WM_PID", {static_cast<long>(getpid())});
        SetTextProperty(display, w, XA_WM_CLIENT_MACHINE, hostName);
        SetWindowProperty(display, w, "WM_CLIENT_LEADER", leader);
        SetTextProperty(display, w, XA_WM_ICON_NAME, title);
        SetUtf8Property(display, w, "_NET_WM_ICON_NAME", title);
        if (!icon.empty()) {
            SetCardinals(display, w, "_NET_WM_ICON", icon);
        }
    }
    SetTextProperty(display, leader, XA_WM_NAME, title);
    SetUtf8Property(display, leader, "_NET_WM_NAME", title);
    SetTextProperty(display, window, XA_WM_NAME, m_form.Caption());
    SetUtf8Property(display, window, "_NET_WM_NAME", m_form.Caption());

    XWMHints hints{};
    hints.flags = InputHint | StateHint | WindowGroupHint;
    hints.input = True;
    hints.initial_state = NormalState;
    hints.window_group = leader;
    XSetWMHints(d, leader, &hints);
    XSetWMHints(d, window, &hints);

    // The window opens exactly where the layout puts its outer corner and
    // keeps its size.
    XSizeHints size{};
    size.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    size.x = m_form.Left();
    size.y = m_form.Top();
    size.width = size.min_width = size.max_width = m_form.ClientWidth();
    size.height = size.min_height = size.max_height = m_form.ClientHeight();
    size.win_gravity = NorthWestGravity;
    XSetWMNormalHints(d, window, &size);

    Atom protocols[] = {display.Intern("WM_DELETE_WINDOW"), display.Intern("_NET_WM_PING")};
    XSetWMProtocols(d, window, protocols, 2);

    // A titled thin frame that can be moved, nothing else. Offering the
    // close function would bring a close button back under several window
    // managers; the close request still arrives from taskbars without it.
    const MotifHints motif{kMotifFunctions | kMotifDecorations, kMotifFuncMove,
                           kMotifDecorBorder | kMotifDecorTitle, 0, 0};
    const Atom motifAtom = display.Intern("_MOTIF_WM_HINTS");
    XChangeProperty(d, window, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&motif), 5);
    SetAtoms(display, window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
}

void XFormWindow::Show() {
    XMapWindow(m_host.Display().Get(), m_window.Get());
    m_form.SetVisible(true);
}

void XFormWindow::PaintMarked() {
    const TRect area = m_form.TakeInvalidRect();
    if (area.IsEmpty()) {
        return;
    }
    m_form.Paint(*m_canvas, area);
    Display* d = m_host.Display().Get();
    // Pictures on a palette screen may have moved the program to a colormap
    // of its own; the window shows in it from now on.
    if (m_host.Display().GetColormap() != m_colormap) {
        m_colormap = m_host.Display().GetColormap();
        XSetWindowColormap(d, m_window.Get(), m_colormap);
        m_canvas = std::make_unique<XCanvas>(m_host.Display(), m_host.Fonts(), m_host.Pictures(),
                                             m_back.Get());
        m_form.Paint(*m_canvas, m_form.ClientRect());
        m_canvas->CopyTo(m_window.Get(), m_form.ClientRect());
        return;
    }
    m_canvas->CopyTo(m_window.Get(), area);
}

void XFormWindow::UpdateClientOrigin() {
    Window child = 0;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(m_host.Display().Get(), m_window.Get(), m_host.Display().Root(), 0, 0, &x,
                          &y, &child);
    m_form.SetClientOrigin({x, y});
}

void XFormWindow::HandleClientMessage(const XClientMessageEvent& message) {
    XDisplay& display = m_host.Display();
    if (message.message_type != display.Intern("WM_PROTOCOLS")) {
        return;
    }
    const auto protocol = static_cast<Atom>(message.data.l[0]);
    if (protocol == display.Intern("WM_DELETE_WINDOW")) {
        RunHandler([this] { m_form.Close(); }, &m_form.Application());
    } else if (protocol == display.Intern("_NET_WM_PING")) {
        XClientMessageEvent reply = message;
        reply.window = display.Root();
        XSendEvent(display.Get(), display.Root(), False,
                   SubstructureNotifyMask | SubstructureRedirectMask,
                   reinterpret_cast<XEvent*>(&reply));
    }
}

void XFormWindow::HandleKey(const XKeyEvent& key, bool pressed) {
    const KeyMeaning meaning = ReadKey(m_host.Display().Get(), key);
    if (!pressed) {
        m_form.KeyUp(meaning.shortCut);
        return;
    }
    if (m_form.KeyDown(meaning.shortCut)) {
        return;
    }
    // The keyboard's context-menu request, when no shortcut took the key:
    // the menu key, or Shift+F10.
    if (meaning.virtualKey == vk::Apps || meaning.shortCut == (FunctionKey(10) | scShift)) {
        OpenContextMenu(m_form.ClientOrigin());
    }
}

void XFormWindow::OpenContextMenu(TPoint screen) {
    TPopupMenu* menu = m_form.PopupMenu();
    if (menu != nullptr && menu->AutoPopup()) {
        if (THintManager* hints = m_form.Application().HintManager()) {
            hints->Withdraw(HintWithdrawal::MenuCommand);
        }
        menu->Popup(screen);
    }
}

void XFormWindow::HandleEvent(const XEvent& event) {
    THintManager* hints = m_form.Application().HintManager();
    // While a modal box is up the window paints but takes no input.
    const bool input = event.type == ButtonPress || event.type == ButtonRelease ||
                       event.type == KeyPress || event.type == KeyRelease ||
                       event.type == MotionNotify;
    if (input && m_host.Modal()) {
        return;
    }
    switch (event.type) {
        case Expose:
            m_form.InvalidateRect(TRect::Bounds(event.xexpose.x, event.xexpose.y,
                                                event.xexpose.width, event.xexpose.height));
            break;
        case ConfigureNotify:
        case MapNotify:
            UpdateClientOrigin();
            break;
        case ButtonPress:
            if (event.xbutton.button == Button4 || event.xbutton.button == Button5) {
                m_form.MouseWheel();
            } else {
                m_form.MouseDown(ButtonOf(event.xbutton.button),
                                 {event.xbutton.x, event.xbutton.y});
            }
            break;
        case ButtonRelease:
            if (event.xbutton.button != Button4 && event.xbutton.button != Button5) {
                m_form.MouseUp(ButtonOf(event.xbutton.button), {event.xbutton.x, event.xbutton.y});
            }
            // The right button's release inside the client area is the
            // context-menu request, whichever control lies there.
            if (event.xbutton.button == Button3 &&
                m_form.ClientRect().Contains(TPoint{event.xbutton.x, event.xbutton.y})) {
                OpenContextMenu({event.xbutton.x_root, event.xbutton.y_root});
            }
            break;
        case MotionNotify:
            m_form.SetClientOrigin(
                {event.xmotion.x_root - event.xmotion.x, event.xmotion.y_root - event.xmotion.y});
            m_form.MouseMove({event.xmotion.x, event.xmotion.y});
            break;
        case EnterNotify:
            m_form.MouseMove({event.xcrossing.x, event.xcrossing.y});
            break;
        case LeaveNotify:
            // Into the frame or out of the program's windows: either ends
            // a tooltip at once.
            m_form.MouseLeave();
            break;
        case FocusIn:
        case FocusOut:
            if (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) {
                m_active = event.type == FocusIn;
                if (hints != nullptr) {
                    hints->SetActive(m_active);
                }
            }
            break;
        case KeyPress:
        case KeyRelease:
            if (m_active) {
                HandleKey(event.xkey, event.type == KeyPress);
            }
            break;
        case ClientMessage:
            HandleClientMessage(event.xclient);
            break;
        default:
            break;
    }
}

}  // namespace teklo::ui::x11
