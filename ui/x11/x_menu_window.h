#pragma once

#include <memory>
#include <optional>

#include "ui/menu_look.h"
#include "ui/menu_presenter.h"
#include "ui/menu_view.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_handles.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

// A popup menu on the screen: an override-redirect window that holds the
// pointer and the keyboard while it is open, a state of the program's one
// loop, so timers tick and the other windows paint on. The window shows
// what the menu's view paints and hands it the input in menu pixels. The
// pick is handed back after the menu has closed, as an event of its own.
class XMenuWindow final : public MenuPresenter, private XEventTarget {
  public:
    explicit XMenuWindow(const XContext& context);
    ~XMenuWindow() override;
    XMenuWindow(const XMenuWindow&) = delete;
    XMenuWindow& operator=(const XMenuWindow&) = delete;

    void Present(TPopupMenu& menu, TPoint screen, MenuClosed closed) override;
    void Forget(const TPopupMenu& menu) override;

    // The open menu's window, for tests; 0 when closed.
    Window Id() const { return m_window ? m_window.Get() : 0; }
    const TFont& Font() const { return m_look.font; }

  private:
    void HandleEvent(const XEvent& event) override;
    // Maps the menu's window at `origin` (screen pixels) and takes the
    // pointer and the keyboard; false when another client keeps them.
    bool Open(TPoint origin);
    bool Grab();
    void Close();
    // Closes the menu and posts its pick (or nothing) to the loop.
    void Finish(std::optional<std::size_t> picked);
    void Show();

    XContext m_context;
    MenuLook m_look;
    std::optional<TMenuView> m_view;     // while the menu is open
    const TPopupMenu* m_menu = nullptr;  // the open menu
    MenuClosed m_closed;                 // what the open menu's closing runs
    // The menu whose pick is posted and has not run yet; nullptr once that
    // menu has gone.
    std::weak_ptr<const TPopupMenu*> m_pendingPick;
    WindowHandle m_window;
    std::optional<XBackBuffer> m_back;
    TPoint m_origin;  // screen position of the menu's top-left
};

}  // namespace teklo::ui::x11
