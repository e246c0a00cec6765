/*
 * Keeps a context menu's items, finds an item by shortcut with a depth-first search of the item
 * tree, and opens the menu through an optional presenter. A pick arrives later through a callback
 * that captures the menu, which is why the destructor tells the presenter to forget it. Clicks
 * from a shortcut or a pick both go through RunHandler with the caller's reporter.
 */
#include "popup_menu.h"

#include <utility>

#include "menu_presenter.h"

namespace teklo::ui {
namespace {

// Searches depth first in menu order: an item is tested before its own submenu, and the submenu
// before the item's later siblings, so when a key sits at two places the one reached first wins.
TMenuItem* FindIn(const std::vector<std::unique_ptr<TMenuItem>>& items, TShortCut key) {
    for (const auto& item : items) {
        if (item->ShortCut() == key) {
            return item.get();
        }
        if (TMenuItem* found = FindIn(item->Items(), key)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

TPopupMenu::~TPopupMenu() {
    if (m_presenter != nullptr) {
        m_presenter->Forget(*this);
    }
}

TMenuItem& TPopupMenu::Add(std::string name) {
    return *m_items.emplace_back(std::make_unique<TMenuItem>(std::move(name)));
}

void TPopupMenu::SetAlignment(TPopupAlignment alignment) {
    if (m_alignment == alignment) {
        return;
    }
    m_alignment = alignment;
}

void TPopupMenu::SetAutoPopup(bool autoPopup) {
    if (m_autoPopup == autoPopup) {
        return;
    }
    m_autoPopup = autoPopup;
}

void TPopupMenu::SetTrackButton(TTrackButton button) {
    if (m_trackButton == button) {
        return;
    }
    m_trackButton = button;
}

TMenuItem* TPopupMenu::FindShortCut(TShortCut key) const {
    // Key 0 returns nullptr before any search, even if some item's shortcut is 0.
    return key == 0 ? nullptr : FindIn(m_items, key);
}

bool TPopupMenu::IsShortCut(TShortCut key, ErrorReporter* reporter) {
    TMenuItem* item = FindShortCut(key);
    // Only the first match counts: when it is disabled, false is returned without looking further.
    if (item == nullptr || !item->Enabled()) {
        return false;
    }
    // True is returned whatever the handler does, since the key is taken once an enabled item is
    // found.
    RunHandler([item] { item->Click(); }, reporter);
    return true;
}

void TPopupMenu::Popup(TPoint screen, ErrorReporter* reporter) {
    if (m_presenter == nullptr) {
        return;
    }
    // Present returns at once; an empty pick, or an index past the items the menu has by then,
    // clicks nothing.
    m_presenter->Present(*this, screen, [this, reporter](std::optional<std::size_t> picked) {
        // The items are looked up when the pick arrives: handlers that ran
        // while the menu was open could have changed them.
        if (picked && *picked < m_items.size()) {
            TMenuItem* item = m_items[*picked].get();
            RunHandler([item] { item->Click(); }, reporter);
        }
    });
}

}  // namespace teklo::ui
