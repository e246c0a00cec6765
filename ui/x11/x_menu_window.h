#pragma once

#include <memory>
#include <optional>

#include "ui/menu_layout.h"
#include "ui/menu_presenter.h"
#include "ui/menu_tracker.h"
#include "ui/x11/x_context.h"
#include "ui/x11/x_handles.h"

namespace teklo::ui::x11 {

// A popup menu on the screen: an override-redirect window that holds the
// pointer and the keyboard while it is open and runs its own loop, in
// which timers tick and the other windows paint on. The picked entry's
// click runs after the menu has closed, as an event of its own.
class XMenuWindow final : public MenuPresenter, private XEventTarget {
  public:
    explicit XMenuWindow(const XContext& context);

    std::optional<std::size_t> Present(TPopupMenu& menu, TPoint screen) override;

    // The open menu's window and where it stands, for tests; 0 when closed.
    Window Id() const { return m_window ? m_window.Get() : 0; }
    const TFont& Font() const { return m_font; }

  private:
    void HandleEvent(const XEvent& event) override;
    void Draw();
    void Pick(int row);
    TPoint ToMenu(int rootX, int rootY) const { return {rootX - m_origin.X, rootY - m_origin.Y}; }
    bool Grab();

    XContext m_context;
    TFont m_font;
    TPopupMenu* m_menu = nullptr;
    MenuLayout m_layout;
    std::unique_ptr<TMenuTracker> m_tracker;
    WindowHandle m_window;
    PixmapHandle m_back;
    TPoint m_origin;  // screen position of the menu's top-left
    bool m_closed = true;
    const TMenuItem* m_picked = nullptr;
};

}  // namespace teklo::ui::x11
