/*
 * Moves an open menu's highlight over the layout's rows by arrow keys, Home and End, the pointer
 * and typed first letters. Every move passes through CanPick, so m_highlighted is either -1 or a
 * row that is neither a separator nor disabled; Seek holds the wrapping search the keyboard moves
 * share.
 */
#include "menu_tracker.h"

#include <string_view>
#include <vector>

namespace teklo::ui {

std::optional<std::size_t> TMenuTracker::HighlightedItem() const {
    if (m_highlighted < 0) {
        return std::nullopt;
    }
    return m_layout.rows[static_cast<std::size_t>(m_highlighted)].index;
}

bool TMenuTracker::CanPick(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_layout.rows.size()) {
        return false;
    }
    const MenuRow& r = m_layout.rows[static_cast<std::size_t>(row)];
    return r.kind != MenuRowKind::Separator && r.enabled;
}

int TMenuTracker::Seek(int from, int step) const {
    const int count = static_cast<int>(m_layout.rows.size());
    for (int i = 0; i < count; ++i) {
        // The double modulo keeps the row within 0 to count-1 for negative values too: with 5
        // rows, from -1 stepping -1 gives -1 % 5 = -1, then (-1 + 5) % 5 = 4, the last row.
        const int row = ((from + step * i) % count + count) % count;
        if (CanPick(row)) {
            return row;
        }
    }
    return -1;
}

void TMenuTracker::Down() {
    m_highlighted = Seek(m_highlighted + 1, 1);
}

void TMenuTracker::Up() {
    // From none the search starts at -1, the last row, as End does; without the guard it would
    // start at -2, the second-to-last row.
    m_highlighted = Seek(m_highlighted < 0 ? -1 : m_highlighted - 1, -1);
}

void TMenuTracker::Home() {
    m_highlighted = Seek(0, 1);
}

void TMenuTracker::End() {
    m_highlighted = Seek(-1, -1);
}

void TMenuTracker::HoverAt(TPoint menuPoint) {
    const int row = RowAt(menuPoint);
    m_highlighted = CanPick(row) ? row : -1;
}

MenuTyping TMenuTracker::Type(char32_t typed) {
    std::vector<int> rows;  // the rows that can be picked, in menu order
    std::vector<std::string_view> captions;
    int highlighted = -1;
    for (int row = 0; row < static_cast<int>(m_layout.rows.size()); ++row) {
        if (!CanPick(row)) {
            continue;
        }
        if (row == m_highlighted) {
            highlighted = static_cast<int>(rows.size());
        }
        rows.push_back(row);
        captions.push_back(m_layout.rows[static_cast<std::size_t>(row)].caption);
    }
    // TypeInMenu sees only the pickable rows, so its index counts among them; rows maps it back to
    // a layout row before it is highlighted and returned.
    MenuTyping answer = TypeInMenu(captions, highlighted, typed, m_folder);
    if (answer.action != MenuTypingAction::Ignore) {
        answer.index = rows[static_cast<std::size_t>(answer.index)];
        m_highlighted = answer.index;
    }
    return answer;
}

}  // namespace teklo::ui
