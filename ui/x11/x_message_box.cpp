/*
 * Shows error boxes, each a Box in a window of its own, held by XMessageBox in a vector with the
 * latest at the back. ShowError builds a Box. The Box centres itself on the main form's monitor,
 * creates its window, sets the properties the window manager reads, registers with the loop and
 * maps the window. Input, close requests and a window taken away all go to its TMessageDialog.
 * Once the dialog has closed, the box posts DropClosed to the loop, which erases every closed box
 * after the handler returns. A Box's destructor unregisters its window before the handle is reset.
 */
#include "ui/x11/x_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <optional>

#include "ui/form.h"
#include "ui/message_dialog.h"
#include "ui/system_fonts.h"
#include "ui/x11/x_form_window.h"
#include "ui/x11/x_handles.h"
#include "ui/x11/x_input.h"
#include "ui/x11/x_properties.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

// One box on the screen: its window, the dialog it shows and the input it
// takes. Each error has a box of its own, so one reported by a handler
// that runs while another box is open stands over it. A box that closes
// asks its owner to take it off the screen once its handler is done.
class XMessageBox::Box final : private XEventTarget {
  public:
    Box(XMessageBox& owner, std::string_view caption, std::string_view message, Window over);
    ~Box();
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    Window Id() const { return m_window.Get(); }
    bool Closed() const { return m_dialog.Closed(); }

  private:
    static WindowHandle NewBoxWindow(XDisplay& display, const TRect& bounds);
    void SetProperties(std::string_view caption, const TRect& bounds, Window owner);
    void HandleEvent(const XEvent& event) override;
    void Show();
    // After input: a dialog that closed asks for its box to go.
    void CloseIfDone();

    XMessageBox& m_owner;
    XContext m_context;
    TMessageDialog m_dialog;
    TRect m_bounds;  // screen pixels
    WindowHandle m_window;
    XBackBuffer m_back;
    bool m_dropAsked = false;
};

// The initialisers depend on declaration order: Place needs the dialog's size, the window needs
// the bounds, and the back buffer needs the window.
XMessageBox::Box::Box(XMessageBox& owner, std::string_view caption, std::string_view message,
                      Window over)
    : m_owner(owner),
      m_context(owner.m_context),
      m_dialog(message, m_context.fonts, owner.m_font),
      m_bounds(owner.Place(m_dialog.Size())),
      m_window(NewBoxWindow(m_context.display, m_bounds)),
      m_back(m_context, m_window.Get(), m_dialog.Size()) {
    // With no main window `over` is 0, and no transient hint is set.
    SetProperties(caption, m_bounds, over);
    m_context.loop.Register(m_window.Get(), *this);
    XMapRaised(m_context.display.Get(), m_window.Get());
}

XMessageBox::Box::~Box() {
    // The loop drops its entry first, so nothing is dispatched to this box once its window handle
    // goes.
    m_context.loop.Unregister(m_window.Get());
    m_window.Reset();
    // Sends the buffered requests now, without waiting for the next round of the loop.
    XFlush(m_context.display.Get());
}

WindowHandle XMessageBox::Box::NewBoxWindow(XDisplay& display, const TRect& bounds) {
    XSetWindowAttributes attributes{};
    // The server fills exposed parts with the dialog's face colour before the box paints them.
    attributes.background_pixel = display.PixelOf(kDialogFace);
    attributes.border_pixel = 0;
    // There is no motion mask: the box takes clicks, keys, exposures and structure changes only.
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | StructureNotifyMask;
    return NewWindow(display, bounds, 0, attributes, CWBackPixel | CWBorderPixel | CWEventMask);
}

void XMessageBox::Box::SetProperties(std::string_view caption, const TRect& bounds, Window owner) {
    XDisplay& display = m_context.display;
    Display* d = display.Get();
    const Window window = m_window.Get();
    SetTextProperty(display, window, XA_WM_NAME, caption);
    SetUtf8Property(display, window, "_NET_WM_NAME", caption);
    SetProgramClass(display, window);
    SetAtoms(display, window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
    SetAtoms(display, window, "_NET_WM_STATE", {"_NET_WM_STATE_MODAL"});
    if (owner != 0) {
        XSetTransientForHint(d, window, owner);
    }
    // The box opens where it is put and keeps its size.
    XSizeHints size{};
    // Minimum and maximum are equal, so the window manager has no size to offer other than this
    // one.
    size.flags = PPosition | PMinSize | PMaxSize;
    size.x = bounds.Left;
    size.y = bounds.Top;
    size.min_width = size.max_width = bounds.Width();
    size.min_height = size.max_height = bounds.Height();
    XSetWMNormalHints(d, window, &size);
    // With WM_DELETE_WINDOW listed, the window manager sends a ClientMessage, handled below, when
    // the user asks to close the box.
    Atom protocols[] = {display.Intern("WM_DELETE_WINDOW")};
    XSetWMProtocols(d, window, protocols, 1);
}

void XMessageBox::Box::Show() {
    m_back.Show(m_back.Bounds(), [this](Canvas& canvas, const TRect&) { m_dialog.Paint(canvas); });
}

void XMessageBox::Box::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            // Only the last Expose of a run repaints, and it shows the whole back buffer once.
            if (event.xexpose.count == 0) {
                Show();
            }
            return;
        case MapNotify:
            // Keyboard input goes to the box as soon as it is mapped.
            XSetInputFocus(m_context.display.Get(), m_window.Get(), RevertToParent, CurrentTime);
            return;
        case UnmapNotify:
        case DestroyNotify:
            // A box that another client takes away is dismissed: nothing
            // could close it later, and the program would stay modal.
            if (TakenAway(m_context.display, m_window.Get(), event)) {
                if (event.type == DestroyNotify) {
                    ForgetDestroyed(m_context.loop, m_window);
                }
                m_dialog.Close();
                CloseIfDone();
            }
            return;
        case ClientMessage:
            // For a WM_PROTOCOLS message, the first long names the protocol.
            if (static_cast<Atom>(event.xclient.data.l[0]) ==
                m_context.display.Intern("WM_DELETE_WINDOW")) {
                m_dialog.Close();
                CloseIfDone();
            }
            return;
        default:
            break;
    }
    // Everything else that TranslateInput turns into input, such as keys and button presses, goes
    // to the dialog.
    if (const std::optional<InputEvent> input = TranslateInput(m_context.display.Get(), event)) {
        m_dialog.Handle(*input);
        CloseIfDone();
    }
}

void XMessageBox::Box::CloseIfDone() {
    // The flag means a box posts only one drop, even when more input arrives before the posted
    // drop runs.
    if (m_dialog.Closed() && !m_dropAsked) {
        m_dropAsked = true;
        // Not now: this box's own handler is running.
        m_context.loop.Post([&owner = m_owner] { owner.DropClosed(); });
    }
}

XMessageBox::XMessageBox(const XContext& context, XFormWindow* const& mainWindow)
    : m_context(context),
      m_mainWindow(mainWindow),
      m_font(SmallUiFont(context.display.PixelsPerInch())) {}

XMessageBox::~XMessageBox() = default;

Window XMessageBox::Id() const {
    // The back of the vector holds the newest box, which stands over the others.
    return m_boxes.empty() ? 0 : m_boxes.back()->Id();
}

void XMessageBox::DropClosed() {
    // Erasing destroys each closed Box, so its window leaves the screen here. One drop also clears
    // any other boxes that closed meanwhile.
    std::erase_if(m_boxes, [](const std::unique_ptr<Box>& box) { return box->Closed(); });
}

TRect XMessageBox::Place(TSize size) const {
    // Without a main window the point (0,0) picks the monitor. For example, a 1920×1080 monitor at
    // 0,0 and a 400×150 box give left (1920 − 400) / 2 = 760 and top (1080 − 150) / 2 = 465.
    const TRect monitor = m_context.display.MonitorAt(
        m_mainWindow != nullptr ? m_mainWindow->Form().ClientOrigin() : TPoint{});
    return TRect::Bounds(monitor.Left + (monitor.Width() - size.Width) / 2,
                         monitor.Top + (monitor.Height() - size.Height) / 2, size.Width,
                         size.Height);
}

void XMessageBox::ShowError(std::string_view caption, std::string_view message) {
    // The Box is built, and its window mapped, before it joins the vector. It stands over the main
    // form's window, or over none when there is no main form.
    m_boxes.push_back(std::make_unique<Box>(*this, caption, message,
                                            m_mainWindow != nullptr ? m_mainWindow->Id() : 0));
}

}  // namespace teklo::ui::x11
