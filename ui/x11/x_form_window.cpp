#include "ui/x11/x_form_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "ui/application.h"
#include "ui/x11/x_input.h"
#include "ui/x11/x_properties.h"
#include "ui/x11/x_window_move.h"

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
constexpr long kMotifFuncMinimize = 1L << 3;
constexpr long kMotifFuncClose = 1L << 5;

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
      m_frame(form),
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
          const TSize outer = m_frame.OuterSize();
          return NewWindow(context.display,
                           TRect::Bounds(form.Left(), form.Top(), outer.Width, outer.Height), 0,
                           attributes, CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask);
      }()),
      m_client([&] {
          // Keys are not selected here: they go on to the top-level window,
          // which has the focus. The structure events tell of its end.
          XSetWindowAttributes attributes{};
          attributes.background_pixmap = None;
          attributes.bit_gravity = NorthWestGravity;
          attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                  PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                                  VisibilityChangeMask | StructureNotifyMask;
          const TPoint offset = m_frame.ClientOffset();
          Display* d = context.display.Get();
          return WindowHandle(
              d, XCreateWindow(d, m_window.Get(), offset.X, offset.Y,
                               static_cast<unsigned>(std::max(form.ClientWidth(), 1)),
                               static_cast<unsigned>(std::max(form.ClientHeight(), 1)), 0,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixmap | CWBitGravity | CWEventMask, &attributes));
      }()),
      m_frameBack(context, m_window.Get(), m_frame.OuterSize()),
      m_back(context, m_client.Get(), {form.ClientWidth(), form.ClientHeight()}),
      m_kept(context.display, m_client.Get(), m_back.Id()),
      m_painter(form) {
    SetProperties();
    context.loop.Register(m_window.Get(), *this);
    context.loop.Register(m_client.Get(), *this);
    XMapWindow(context.display.Get(), m_client.Get());
    form.Invalidate();
}

XFormWindow::~XFormWindow() {
    m_context.loop.Unregister(m_client.Get());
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
    // Window managers and taskbars name the window by its title; the
    // caption is drawn by the program in its own caption bar.
    for (const Window w : {leader, window}) {
        SetTextProperty(display, w, XA_WM_NAME, title);
        SetUtf8Property(display, w, "_NET_WM_NAME", title);
    }

    XWMHints hints{};
    hints.flags = InputHint | StateHint | WindowGroupHint;
    hints.input = True;
    hints.initial_state = NormalState;
    hints.window_group = leader;
    XSetWMHints(d, leader, &hints);
    XSetWMHints(d, window, &hints);

    // The window opens exactly where the layout puts its outer corner and
    // keeps its size, frame and caption included.
    const TSize outer = m_frame.OuterSize();
    XSizeHints size{};
    size.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    size.x = m_form.Left();
    size.y = m_form.Top();
    size.width = size.min_width = size.max_width = outer.Width;
    size.height = size.min_height = size.max_height = outer.Height;
    size.win_gravity = NorthWestGravity;
    XSetWMNormalHints(d, window, &size);

    Atom protocols[] = {display.Intern("WM_DELETE_WINDOW"), display.Intern("_NET_WM_PING")};
    XSetWMProtocols(d, window, protocols, 2);

    // No decorations, so no window manager draws a button; moving,
    // minimising and closing are allowed, so Alt+F4 and the taskbar's
    // entries work. Resizing and maximising are not.
    const MotifHints motif{kMotifFunctions | kMotifDecorations,
                           kMotifFuncMove | kMotifFuncMinimize | kMotifFuncClose, 0, 0, 0};
    const Atom motifAtom = display.Intern("_MOTIF_WM_HINTS");
    XChangeProperty(d, window, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&motif), 5);
    // A normal window to every window manager that takes the first type it
    // knows, as the standard asks. awesome takes the last of the types it
    // knows instead, and its usual rules give a title bar only to normal
    // windows and dialogs: as a utility window it keeps its taskbar entry,
    // minimising and closing, and draws no title bar over the caption.
    SetAtoms(display, window, "_NET_WM_WINDOW_TYPE",
             {"_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_UTILITY"});
}

void XFormWindow::Show() {
    XMapWindow(m_context.display.Get(), m_window.Get());
    m_form.SetVisible(true);
}

void XFormWindow::PaintMarked() {
    if (!m_mapped) {
        return;
    }
    if (m_frameMarked) {
        m_frameMarked = false;
        m_frameBack.Show(m_frameBack.Bounds(),
                         [this](Canvas& canvas, const TRect& a) { m_frame.Paint(canvas, a); });
    }
    if (m_obscured) {
        return;
    }
    m_painter.PaintMarked(m_kept, [this](const TRect& area) {
        bool whole = false;
        m_back.Show(area, [&](Canvas& canvas, const TRect& a) { whole = m_form.Paint(canvas, a); });
        return whole;
    });
}

void XFormWindow::UpdateClientOrigin() {
    Window child = 0;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(m_context.display.Get(), m_client.Get(), m_context.display.Root(), 0, 0,
                          &x, &y, &child);
    m_form.SetClientOrigin({x, y});
}

// Some window managers place a new window by a rule of their own whatever
// its position hints ask (smart placement), or offset it by a decoration
// they then leave out; they do honour a move asked for once it is mapped.
// So once, at the first map, a window that is not at its place asks again.
void XFormWindow::KeepPlace() {
    if (m_placeChecked) {
        return;
    }
    m_placeChecked = true;
    const TPoint place{m_form.Left(), m_form.Top()};
    if (PlacedCorner(m_context.display, m_window.Get()) != place) {
        XMoveWindow(m_context.display.Get(), m_window.Get(), place.X, place.Y);
    }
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

void XFormWindow::StartMove(TPoint pointerOnScreen) {
    XDisplay& display = m_context.display;
    if (WindowManagerMoves(display)) {
        AskWindowManagerToMove(display, m_window.Get(), pointerOnScreen);
        return;
    }
    // Without the window manager's help the window follows the pointer
    // itself until the left button is up: each move asks for the corner
    // that XMoveWindow places, shifted by the pointer's way.
    m_frame.BeginDrag(pointerOnScreen, PlacedCorner(display, m_window.Get()));
    XGrabPointer(display.Get(), m_window.Get(), False, PointerMotionMask | ButtonReleaseMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

void XFormWindow::HandleFramePointer(const XEvent& event) {
    if (m_frame.Dragging()) {
        if (event.type == MotionNotify) {
            if (const auto to = m_frame.DragTo({event.xmotion.x_root, event.xmotion.y_root})) {
                XMoveWindow(m_context.display.Get(), m_window.Get(), to->X, to->Y);
            }
        } else if (event.type == ButtonRelease && event.xbutton.button == Button1) {
            m_frame.EndDrag();
            XUngrabPointer(m_context.display.Get(), CurrentTime);
        }
        return;
    }
    const std::optional<InputEvent> input = TranslateInput(m_context.display.Get(), event);
    if (!input) {
        return;
    }
    if (input->kind == InputEvent::Kind::Leave) {
        // Out of the program's windows ends a tooltip; into the client
        // area the form hears of the pointer itself.
        if (event.xcrossing.detail != NotifyInferior) {
            m_form.Dispatch(*input);
        }
        return;
    }
    if (m_frame.Dispatch(*input) == FrameCommand::BeginMove) {
        StartMove(input->screen);
    }
}

void XFormWindow::HandleFrameEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            m_frameMarked = true;
            return;
        case MapNotify:
            m_mapped = true;
            KeepPlace();
            UpdateClientOrigin();
            return;
        case UnmapNotify:
            m_mapped = false;
            return;
        case ConfigureNotify:
            UpdateClientOrigin();
            return;
        case ClientMessage:
            HandleClientMessage(event.xclient);
            return;
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify:
            HandleFramePointer(event);
            return;
        default:
            break;
    }
    // Focus and keys belong to the form; the caption follows its focus.
    if (const std::optional<InputEvent> input = TranslateInput(m_context.display.Get(), event)) {
        const bool wasActive = m_form.Active();
        m_form.Dispatch(*input);
        m_frameMarked = m_frameMarked || m_form.Active() != wasActive;
    }
}

void XFormWindow::HandleClientEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            m_form.InvalidateRect(TRect::Bounds(event.xexpose.x, event.xexpose.y,
                                                event.xexpose.width, event.xexpose.height));
            return;
        case VisibilityNotify:
            m_obscured = event.xvisibility.state == VisibilityFullyObscured;
            return;
        case MotionNotify:
            m_form.SetClientOrigin(
                {event.xmotion.x_root - event.xmotion.x, event.xmotion.y_root - event.xmotion.y});
            break;
        default:
            break;
    }
    if (const std::optional<InputEvent> input = TranslateInput(m_context.display.Get(), event)) {
        m_form.Dispatch(*input);
    }
}

void XFormWindow::WindowDestroyed(Window window) {
    // The client area goes with the top-level window that holds it.
    if (window == m_window.Get()) {
        ForgetDestroyed(m_context.loop, m_window);
    }
    ForgetDestroyed(m_context.loop, m_client);
    // A server that ends destroys every window before it closes the
    // connections: a round trip then meets the closed connection, which
    // ends the program with its own word.
    XSync(m_context.display.Get(), False);
    // Nothing of the main form can be shown any more.
    if (&m_form == m_form.Application().MainForm() && !m_form.Application().Terminated()) {
        std::fputs("teklo: the main window was destroyed\n", stderr);
        m_form.Application().TerminateFailed();
    }
}

void XFormWindow::HandleEvent(const XEvent& event) {
    if (event.type == DestroyNotify) {
        WindowDestroyed(event.xdestroywindow.window);
        return;
    }
    if (event.xany.window == m_client.Get()) {
        HandleClientEvent(event);
    } else {
        HandleFrameEvent(event);
    }
}

}  // namespace teklo::ui::x11
