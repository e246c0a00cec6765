/*
 * Turns a menu's items into rows placed in menu pixels, and places the finished menu on a monitor.
 * Layout takes two passes: the first stacks the visible rows downwards while measuring the widest
 * caption and shortcut text; the second, once the width is known, sets each row's right edge and
 * where its shortcut text ends.
 */
#include "menu_layout.h"

#include <algorithm>

#include "face/shortcut.h"
#include "text_metrics.h"

namespace teklo::ui {

// The first row in menu order whose bounds contain the point is returned.
int MenuLayout::RowAt(TPoint p) const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].bounds.Contains(p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

MenuLayout LayOutMenu(const std::vector<std::unique_ptr<TMenuItem>>& items,
                      const TextMetrics& metrics, const TFont& font, TScale scale) {
    const int rowHeight = scale.Apply(kMenuRowHeight);
    const int separatorHeight = scale.Apply(kMenuSeparatorHeight);
    const int separatorLine = scale.Apply(kMenuSeparatorLine);
    const int pictureOffset = scale.Apply(kMenuPictureOffset);
    const int pictureSize = scale.Apply(kMenuPictureSize);
    const int textLeft = scale.Apply(kMenuTextLeft);
    const int shortCutMargin = scale.Apply(kMenuShortCutMargin);
    const int shortCutGap = scale.Apply(kMenuShortCutGap);
    const int lineHeight = metrics.LineHeight(font);
    // A font taller than the row makes every text row as tall as its line; the text is centred, so
    // rowHeight 19 with lineHeight 15 gives textTop 2.
    const int textRowHeight = std::max(rowHeight, lineHeight);
    const int textTop = (textRowHeight - lineHeight) / 2;

    MenuLayout layout;
    int captionWidth = 0;
    int shortCutWidth = 0;
    // The border is not scaled, so rows start one pixel down at any scale.
    int y = kMenuBorder;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const TMenuItem& item = *items[index];
        if (!item.Visible()) {
            continue;
        }
        MenuRow row;
        // Hidden items are skipped but still counted, so index points into `items`, not into the
        // rows.
        row.index = index;
        row.enabled = item.Enabled();
        if (item.IsSeparator()) {
            row.kind = MenuRowKind::Separator;
            // Right stays 0 until the second pass knows the widest text.
            row.bounds = {kMenuBorder, y, 0, y + separatorHeight};
            row.separatorY = y + separatorLine;
        } else {
            row.kind = item.Picture() ? MenuRowKind::Picture : MenuRowKind::Text;
            row.caption = item.Caption();
            row.picture = item.Picture();
            row.bounds = {kMenuBorder, y, 0, y + textRowHeight};
            if (row.kind == MenuRowKind::Picture) {
                row.pictureBox = TRect::Bounds(kMenuBorder + pictureOffset, y + pictureOffset,
                                               pictureSize, pictureSize);
            }
            row.captionAt = {kMenuBorder + textLeft, y + textTop};
            row.shortCutText = ShortCutToText(item.ShortCut());
            row.shortCutTop = y + textTop;
            captionWidth = std::max(captionWidth, TextWidth(row.caption, font, metrics));
            shortCutWidth = std::max(shortCutWidth, TextWidth(row.shortCutText, font, metrics));
        }
        y = row.bounds.Bottom;
        layout.rows.push_back(std::move(row));
    }

    // With textLeft 22, caption 80, shortcut 40, gap 16 and margin 11 this gives 169; with no
    // shortcut the gap is dropped, giving 113.
    const int rowWidth = textLeft + captionWidth +
                         (shortCutWidth > 0 ? shortCutGap + shortCutWidth : 0) + shortCutMargin;
    for (MenuRow& row : layout.rows) {
        row.bounds.Right = kMenuBorder + rowWidth;
        if (row.kind != MenuRowKind::Separator) {
            row.shortCutRight = row.bounds.Right - shortCutMargin;
        }
    }
    layout.size = {rowWidth + 2 * kMenuBorder, y + kMenuBorder};
    return layout;
}

TPoint PlaceMenu(TSize menu, TPoint at, TPopupAlignment alignment, const TRect& monitor) {
    int left = at.X;
    if (alignment == TPopupAlignment::paRight) {
        left = at.X - menu.Width;
    } else if (alignment == TPopupAlignment::paCenter) {
        left = at.X - menu.Width / 2;
    }
    // The left edge wins over the right one, so that a menu wider than the
    // monitor shows its beginning.
    left = std::max(std::min(left, monitor.Right - menu.Width), monitor.Left);

    int top = at.Y;
    // On a monitor from 0 to 768, a 200-high menu at y 700 opens upwards at 500; a 700-high one at
    // y 150 cannot (above is -550), so its top goes to 68.
    if (top + menu.Height > monitor.Bottom) {
        const int above = at.Y - menu.Height;
        top = above >= monitor.Top ? above : monitor.Bottom - menu.Height;
    }
    // Only a menu taller than the monitor is still above its top here; it then starts at the top
    // edge.
    top = std::max(top, monitor.Top);
    return {left, top};
}

}  // namespace teklo::ui
