#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/menu_glyph.h"
#include "font.h"
#include "geometry.h"
#include "menu_item.h"
#include "popup_menu.h"
#include "scaling.h"

namespace teklo::ui {

class TextMetrics;

// The measures of a popup menu, in pixels. The menu has a 1-pixel border
// around its rows. Every text row, with or without a picture, is the same
// height, so that the captions and shortcut texts of all rows line up.
inline constexpr int kMenuBorder = 1;
inline constexpr int kMenuRowHeight = 19;       // at least; a taller font makes rows taller
inline constexpr int kMenuSeparatorHeight = 9;  // the etched line's two rows in its middle
inline constexpr int kMenuSeparatorLine = 4;    // the line's dark row below the row's top
inline constexpr int kMenuPictureOffset = 1;    // the picture box from the row's top-left
inline constexpr int kMenuPictureSize = 16;     // the picture box, both ways
inline constexpr int kMenuTextLeft = 22;        // the caption from the row's left edge
inline constexpr int kMenuShortCutMargin = 11;  // the shortcut text ends this short of the right
inline constexpr int kMenuShortCutGap = 16;     // at least between caption and shortcut text

enum class MenuRowKind : std::uint8_t { Picture, Text, Separator };

// One row of an open menu, in menu pixels (the menu's top-left is 0, 0).
// The row keeps a copy of what its item showed when the menu was laid out,
// so that handlers which run while the menu is open may change the items.
struct MenuRow {
    std::size_t index = 0;  // the item's place in the list the menu was laid out from
    MenuRowKind kind = MenuRowKind::Text;
    std::string caption;                    // UTF-8
    std::optional<art::MenuGlyph> picture;  // Picture rows only
    bool enabled = true;
    TRect bounds;
    TRect pictureBox;          // Picture rows: where the item's 16 x 16 picture goes; else empty
    TPoint captionAt;          // text rows: the caption's top-left
    std::string shortCutText;  // empty when the item has none
    int shortCutRight = 0;     // the shortcut text's right edge, outside it
    int shortCutTop = 0;       // on the caption's line
    int separatorY = 0;        // separators: the line's dark row; its light row is below
};

struct MenuLayout {
    std::vector<MenuRow> rows;  // one per visible item, in menu order
    TSize size;                 // the whole menu, border included

    // The row that holds a menu point; -1 outside every row.
    int RowAt(TPoint p) const;
};

// Lays out the visible items one row each, top to bottom, in `font`. The
// menu is as wide as its widest caption and its widest shortcut text with
// the margins and the gap between them.
// The measures above are those at 96 pixels per inch; `scale` gives them
// on the screen (the border stays one pixel).
MenuLayout LayOutMenu(const std::vector<std::unique_ptr<TMenuItem>>& items,
                      const TextMetrics& metrics, const TFont& font, TScale scale = {});

// Where a menu of size `menu` that opens at the screen point `at` goes:
// its left edge, right edge or middle at at.X by `alignment`, its top at
// at.Y. A menu that would reach past the monitor's bottom opens upwards,
// its bottom at the point, when it fits so; otherwise it is moved inside.
// It is moved inside sideways too. A menu larger than the monitor keeps
// its left or top at the monitor's left or top edge.
TPoint PlaceMenu(TSize menu, TPoint at, TPopupAlignment alignment, const TRect& monitor);

}  // namespace teklo::ui
