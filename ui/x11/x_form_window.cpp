#include "ui/x11/x_form_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "ui/application.h"
#include "ui/x11/x_input.h"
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

std::vector<long> IconCardinals(const std::vector<art::IconImage>& icon) {
    std::vector<long> values;
    for (const std::uint32_t v : art::NetWmIconCardinals(icon)) {
        values.push_back(static_cast<long>(v));
    }
    return values;
}

}  // namespace

XFormWindow::XFormWindow(const XContext& context, TForm& form)
    : m_context(context),
      m_form(form),
      m_leader(context.display.Get(),
               // The group leader is never mapped; it carries the program's name.
               XCreateWindow(context.display.Get(), context.display.Root(), -100, -100, 1, 1, 0,
                             CopyFromParent, InputOnly, CopyFromParent, 0, nullptr)),
      m_window([&] {
          XSetWindowAttributes attributes{};
          attributes.border_pixel = 0;
          attributes.background_pixmap = None;
          attributes.bit_gravity = NorthWestGravity;
          attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                  PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                                  FocusChangeMask | StructureNotifyMask | KeyPressMask |
                                  KeyReleaseMask;
          return NewWindow(
              context.display,
              TRect::Bounds(form.Left(), form.Top(), form.ClientWidth(), form.ClientHeight()), 0,
              attributes, CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask);
      }()),
      m_back(context, m_window.Get(), {form.ClientWidth(), form.ClientHeight()}) {
    SetProperties();
    context.loop.Register(m_window.Get(), *this);
    form.Invalidate();
}

XFormWindow::~XFormWindow() {
    m_context.loop.Unregister(m_window.Get());
}

void XFormWindow::SetProperties() {
    XDisplay& display = m_context.display;
    Display* d = display.Get();
    const Window window = m_window.Get();
    const Window leader = m_leader.Get();
    const std::string& title = m_form.Application().Title();
    const std::vector<long> icon = IconCardinals(m_form.Application().Icon());
    char hostName[HOST_NAME_MAX + 1] = {};
    gethostname(hostName, sizeof hostName - 1);

    for (const Window w : {leader, window}) {
        SetProgramClass(display, w);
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
    XMapWindow(m_context.display.Get(), m_window.Get());
    m_form.SetVisible(true);
}

void XFormWindow::PaintMarked() {
    const TRect area = m_form.TakeInvalidRect();
    if (!area.IsEmpty()) {
        m_back.Show(area, [this](Canvas& canvas, const TRect& a) { m_form.Paint(canvas, a); });
    }
}

void XFormWindow::UpdateClientOrigin() {
    Window child = 0;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(m_context.display.Get(), m_window.Get(), m_context.display.Root(), 0, 0,
                          &x, &y, &child);
    m_form.SetClientOrigin({x, y});
}

void XFormWindow::HandleClientMessage(const XClientMessageEvent& message) {
    XDisplay& display = m_context.display;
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

void XFormWindow::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            m_form.InvalidateRect(TRect::Bounds(event.xexpose.x, event.xexpose.y,
                                                event.xexpose.width, event.xexpose.height));
            return;
        case ConfigureNotify:
        case MapNotify:
            UpdateClientOrigin();
            return;
        case MotionNotify:
            m_form.SetClientOrigin(
                {event.xmotion.x_root - event.xmotion.x, event.xmotion.y_root - event.xmotion.y});
            break;
        case ClientMessage:
            HandleClientMessage(event.xclient);
            return;
        default:
            break;
    }
    if (const std::optional<InputEvent> input = TranslateInput(m_context.display.Get(), event)) {
        m_form.Dispatch(*input);
    }
}

}  // namespace teklo::ui::x11
