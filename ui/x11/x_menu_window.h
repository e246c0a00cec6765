#pragma once

#include <optional>

#include "ui/menu_look.h"
#include "ui/menu_presenter.h"
#include "ui/menu_view.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_handles.h"
#include "ui/x11/x_window.h"

namespace teklo::ui::x11 {

// A popup menu on the screen: an override-redirect window that holds the
// pointer and the keyboard while it is open and runs its own loop, in
// which timers tick and the other windows paint on. The window shows what
// the menu's view paints and hands it the input in menu pixels. The picked
// entry's click runs after the menu has closed, as an event of its own.
class XMenuWindow final : public MenuPresenter, private XEventTarget {
  public:
    explicit XMenuWindow(const XContext& context);

    std::optional<std::size_t> Present(TPopupMenu& menu, TPoint screen) override;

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
    void Show();

    XContext m_context;
    MenuLook m_look;
    std::optional<TMenuView> m_view;  // while the menu is open
    WindowHandle m_window;
    std::optional<XBackBuffer> m_back;
    TPoint m_origin;  // screen position of the menu's top-left
};

}  // namespace teklo::ui::x11
