/*
 * Runs an open popup menu: the constructor lays out the items once, Handle turns pointer and key
 * input into highlight moves, a pick or a dismissal, and Paint draws the frame, background and
 * rows from the layout and the look. Once m_closed is set Handle ignores all input, and only Pick
 * records an item index, so a dismissal leaves Picked empty.
 */
#include "menu_view.h"

#include <utility>

#include "text_metrics.h"

namespace teklo::ui {

// m_layout is built from m_look's font and scale, so m_look must be declared before m_layout; the
// tracker, declared after, gets the finished layout.
TMenuView::TMenuView(const TPopupMenu& menu, const TextMetrics& metrics, MenuLook look)
    : m_metrics(metrics),
      m_look(std::move(look)),
      m_trackButton(menu.TrackButton()),
      m_layout(LayOutMenu(menu.Items(), metrics, m_look.font, m_look.scale)) {}

bool TMenuView::Handle(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    if (m_closed) {
        return false;
    }
    // Kept so the answer reports only highlight changes that need a repaint.
    const int before = m_tracker.Highlighted();
    const TRect menu{0, 0, m_layout.size.Width, m_layout.size.Height};
    switch (event.kind) {
        case Kind::Motion:
            m_tracker.HoverAt(event.point);
            break;
        case Kind::ButtonDown:
        case Kind::Wheel:
            // A press of any button outside the menu, the wheel's too,
            // dismisses it.
            if (!menu.Contains(event.point)) {
                Dismiss();
            }
            break;
        // A release picks the row under the pointer; the right button picks only when the menu
        // tracks it. Over a separator, a disabled row or outside the menu Pick does nothing and
        // the menu stays open.
        case Kind::ButtonUp:
            if (event.button == TMouseButton::mbLeft ||
                (event.button == TMouseButton::mbRight &&
                 m_trackButton == TTrackButton::tbRightButton)) {
                Pick(m_tracker.RowAt(event.point));
            }
            break;
        case Kind::KeyDown:
            HandleKey(event);
            break;
        default:
            break;
    }
    // A pick or a dismissal makes this false even when the highlight moved, since a closed menu is
    // not painted again.
    return !m_closed && m_tracker.Highlighted() != before;
}

void TMenuView::HandleKey(const InputEvent& event) {
    switch (event.VirtualKey()) {
        case vk::Up:
            m_tracker.Up();
            return;
        case vk::Down:
            m_tracker.Down();
            return;
        case vk::Home:
            m_tracker.Home();
            return;
        case vk::End:
            m_tracker.End();
            return;
        case vk::Return:
            Pick(m_tracker.Highlighted());
            return;
        case vk::Escape:
            Dismiss();
            return;
        default:
            break;
    }
    // A typed character selects by the captions' first letters; with Ctrl
    // or Alt held the key types nothing into the menu.
    if (event.character >= 0x20 && (event.modifiers & (scCtrl | scAlt)) == 0) {
        const MenuTyping typed = m_tracker.Type(event.character);
        // A Highlight answer has already moved the tracker; only a single matching caption closes
        // the menu.
        if (typed.action == MenuTypingAction::Pick) {
            Pick(typed.index);
        }
    }
}

void TMenuView::Pick(int row) {
    // RowAt may give -1 or a separator row; those leave the menu open and nothing picked.
    if (m_tracker.CanPick(row)) {
        m_picked = m_layout.rows[static_cast<std::size_t>(row)].index;
        m_closed = true;
    }
}

void TMenuView::Paint(Canvas& canvas) const {
    const TRect all{0, 0, m_layout.size.Width, m_layout.size.Height};
    canvas.FillRect(all, m_look.border);
    // The border colour shows only in the kMenuBorder-wide ring this inner fill leaves.
    canvas.FillRect({kMenuBorder, kMenuBorder, all.Right - kMenuBorder, all.Bottom - kMenuBorder},
                    m_look.background);
    for (std::size_t i = 0; i < m_layout.rows.size(); ++i) {
        PaintRow(canvas, m_layout.rows[i], static_cast<int>(i) == m_tracker.Highlighted());
    }
}

void TMenuView::PaintRow(Canvas& canvas, const MenuRow& row, bool lit) const {
    if (row.kind == MenuRowKind::Separator) {
        // A separator is two 1-pixel lines, dark above light, inset one pixel from each side of
        // the row, with no background fill of its own.
        const TRect line{row.bounds.Left + 1, row.separatorY, row.bounds.Right - 1,
                         row.separatorY + 1};
        canvas.FillRect(line, m_look.etchDark);
        canvas.FillRect(line.Offset(0, 1), m_look.etchLight);
        return;
    }
    const Rgb text = lit ? m_look.highlightText : m_look.text;
    canvas.FillRect(row.bounds, lit ? m_look.highlight : m_look.background);
    if (row.picture) {
        // Only the picture's opaque pixels are drawn; the left-out ones
        // show the row's own background.
        // A larger box shows each picture pixel as a block, by the nearest.
        const int size = row.pictureBox.Width();
        for (int y = 0; y < size; ++y) {
            // Nearest-neighbour scaling: with a box twice kSize wide, box pixels 0 and 1 both read
            // glyph pixel 0.
            const int gy = y * art::MenuGlyph::kSize / size;
            for (int x = 0; x < size; ++x) {
                const int gx = x * art::MenuGlyph::kSize / size;
                if (row.picture->IsOpaque(gx, gy)) {
                    canvas.FillRect(
                        TRect::Bounds(row.pictureBox.Left + x, row.pictureBox.Top + y, 1, 1),
                        row.picture->At(gx, gy));
                }
            }
        }
    }
    canvas.DrawText(row.captionAt, row.caption, m_look.font, text, row.bounds);
    if (!row.shortCutText.empty()) {
        // The shortcut text is right-aligned by subtracting its measured width from shortCutRight.
        const int width = TextWidth(row.shortCutText, m_look.font, m_metrics);
        canvas.DrawText({row.shortCutRight - width, row.shortCutTop}, row.shortCutText, m_look.font,
                        text, row.bounds);
    }
}

}  // namespace teklo::ui
