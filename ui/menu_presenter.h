#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "geometry.h"

namespace teklo::ui {

class TPopupMenu;

// What a menu's closing hands back: the index in menu.Items() of the entry
// picked, or nothing when the menu was dismissed.
using MenuClosed = std::function<void(std::optional<std::size_t> picked)>;

// Shows a popup menu on the screen; the window system provides one. The
// menu is a state of the program's one loop, not a loop of its own.
class MenuPresenter {
  public:
    virtual ~MenuPresenter() = default;
    // Opens `menu` at `screen`, in screen pixels (its Alignment says how it
    // stands to the point), and returns at once. Once the menu has closed,
    // `closed` runs as an event of its own; when it cannot open (another
    // menu is open, no room, another client holds the input) it runs with
    // nothing the same way.
    virtual void Present(TPopupMenu& menu, TPoint screen, MenuClosed closed) = 0;
    // Closes `menu` if it is open, without running its `closed`: the menu
    // is going away.
    virtual void Forget(const TPopupMenu& menu) = 0;
};

}  // namespace teklo::ui
