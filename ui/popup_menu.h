#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component.h"
#include "exceptions.h"
#include "face/shortcut.h"
#include "geometry.h"
#include "menu_item.h"

namespace teklo::ui {

class MenuPresenter;

// How the menu stands to the point it opens at: its left edge, its right
// edge or its middle there.
enum class TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };

// Which mouse button picks an entry besides the left one: with
// tbRightButton either button picks, with tbLeftButton only the left.
enum class TTrackButton : std::uint8_t { tbRightButton, tbLeftButton };

// A context menu: its items in menu order, the settings of how it opens,
// and the shortcut test for the keys of its items.
class TPopupMenu final : public TComponent {
  public:
    // The menu opens through `presenter`, which outlives it; without one
    // it never opens.
    explicit TPopupMenu(std::string name, MenuPresenter* presenter = nullptr)
        : TComponent(std::move(name)), m_presenter(presenter) {}
    ~TPopupMenu() override;
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;

    // Creates an item after the existing ones.
    TMenuItem& Add(std::string name);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return m_items; }

    TPopupAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TPopupAlignment alignment);
    // Whether a context-menu request on the owning window opens the menu.
    bool AutoPopup() const { return m_autoPopup; }
    void SetAutoPopup(bool autoPopup);
    TTrackButton TrackButton() const { return m_trackButton; }
    void SetTrackButton(TTrackButton button);

    // The first item, in menu order and depth first, whose shortcut is
    // exactly `key`; nullptr when none has it or `key` is 0.
    TMenuItem* FindShortCut(TShortCut key) const;

    // The shortcut test of a key press: when the first item with this
    // shortcut is enabled, it is clicked and the key is taken (true).
    // An error its handler raises goes to `reporter`; the key is taken all
    // the same. When that first item is disabled, the key goes on
    // unhandled, even if a later item has the same shortcut.
    bool IsShortCut(TShortCut key, ErrorReporter* reporter);

    // Opens the menu at a screen point through the presenter and returns;
    // once it has closed, the entry picked is clicked, as an event of its
    // own, and an error its handler raises goes to `reporter`. Without a
    // presenter, nothing happens.
    void Popup(TPoint screen, ErrorReporter* reporter = nullptr);
    MenuPresenter* Presenter() const { return m_presenter; }

  private:
    std::vector<std::unique_ptr<TMenuItem>> m_items;
    TPopupAlignment m_alignment = TPopupAlignment::paLeft;
    bool m_autoPopup = true;
    TTrackButton m_trackButton = TTrackButton::tbRightButton;
    MenuPresenter* m_presenter;
};

}  // namespace teklo::ui
