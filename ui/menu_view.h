#pragma once

#include <cstddef>
#include <optional>

#include "canvas.h"
#include "geometry.h"
#include "input_event.h"
#include "menu_layout.h"
#include "menu_look.h"
#include "menu_tracker.h"
#include "popup_menu.h"

namespace teklo::ui {

class TextMetrics;

// An open popup menu: its rows as they were when it opened, the highlight,
// and what the keys and the pointer do to it, until it is closed by a pick
// or dismissed. It paints itself in menu pixels (the menu's top-left is
// 0, 0) and keeps nothing of the menu it was opened from but the item
// indexes, so the items may change while it is open.
class TMenuView {
  public:
    // The metrics must outlive the view.
    TMenuView(const TPopupMenu& menu, const TextMetrics& metrics, MenuLook look);
    TMenuView(const TMenuView&) = delete;
    TMenuView& operator=(const TMenuView&) = delete;

    const MenuLayout& Layout() const { return m_layout; }
    TSize Size() const { return m_layout.size; }
    int Highlighted() const { return m_tracker.Highlighted(); }

    // Takes one piece of input, its points in menu pixels. Answers whether
    // the menu is still open and looks different, so must be painted anew.
    bool Handle(const InputEvent& event);
    void Paint(Canvas& canvas) const;

    bool Closed() const { return m_closed; }
    // The index in the menu's item list of the entry picked; none while
    // open and when the menu was dismissed.
    std::optional<std::size_t> Picked() const { return m_picked; }

  private:
    void HandleKey(const InputEvent& event);
    void Pick(int row);
    void Dismiss() { m_closed = true; }
    void PaintRow(Canvas& canvas, const MenuRow& row, bool lit) const;

    const TextMetrics& m_metrics;
    MenuLook m_look;
    TTrackButton m_trackButton;
    MenuLayout m_layout;
    TMenuTracker m_tracker{m_layout};
    bool m_closed = false;
    std::optional<std::size_t> m_picked;
};

}  // namespace teklo::ui
