/*
 * Item setters that store a value only when it differs, a click that runs only when the item is
 * enabled and a handler is set, and sub-items that the item owns.
 */
#include "menu_item.h"

#include <utility>

namespace teklo::ui {

void TMenuItem::SetCaption(std::string caption) {
    if (m_caption == caption) {
        return;
    }
    m_caption = std::move(caption);
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
    if (m_shortCut == shortCut) {
        return;
    }
    m_shortCut = shortCut;
}

void TMenuItem::SetVisible(bool visible) {
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
}

void TMenuItem::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
}

void TMenuItem::Click() {
    if (m_enabled && m_onClick) {
        m_onClick(*this);
    }
}

TMenuItem& TMenuItem::Add(std::string name) {
    // The item lives on the heap, so the returned reference survives later additions.
    return *m_items.emplace_back(std::make_unique<TMenuItem>(std::move(name)));
}

}  // namespace teklo::ui
