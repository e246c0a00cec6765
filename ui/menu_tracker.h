#pragma once

#include <cstddef>
#include <optional>

#include "case_folder.h"
#include "geometry.h"
#include "menu_layout.h"
#include "menu_typing.h"

namespace teklo::ui {

// The highlight of an open menu and how the keyboard and the pointer move
// it. Only rows that can be picked take the highlight: not a separator and
// not a disabled item. Row indexes are those of the layout, -1 for none.
// The tracker reads only the layout's rows, never the items.
class TMenuTracker {
  public:
    // The layout must outlive the tracker.
    explicit TMenuTracker(const MenuLayout& layout) : m_layout(layout) {}
    explicit TMenuTracker(MenuLayout&&) = delete;

    int Highlighted() const { return m_highlighted; }
    // The highlighted row's index in the item list; none when no row is
    // highlighted.
    std::optional<std::size_t> HighlightedItem() const;
    bool CanPick(int row) const;

    // The next or previous row that can be picked, wrapping around at the
    // ends; from none, the first or the last.
    void Down();
    void Up();
    void Home();
    void End();

    // The row under the pointer (menu pixels); none over a separator, a
    // disabled item, the border or outside the menu.
    void HoverAt(TPoint menuPoint);
    int RowAt(TPoint menuPoint) const { return m_layout.RowAt(menuPoint); }

    // A character typed in the menu, by the typing rules of TypeInMenu;
    // the answer's index is a row. The row to pick is highlighted too.
    MenuTyping Type(char32_t typed);

  private:
    // The first row that can be picked at or after `from` stepping by
    // `step`, wrapping around; -1 when there is none.
    int Seek(int from, int step) const;

    const MenuLayout& m_layout;
    int m_highlighted = -1;
    CaseFolder m_folder;
};

}  // namespace teklo::ui
