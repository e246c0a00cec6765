#pragma once

// The clock's skin menu, built the way the program builds it, with click
// handlers that record who was clicked.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "art/menu_glyph.h"
#include "face/skin_table.h"
#include "ui/exceptions.h"
#include "ui/menu_item.h"
#include "ui/menu_presenter.h"
#include "ui/popup_menu.h"

namespace teklo::ui::testing {

class RecordingReporter final : public ErrorReporter {
  public:
    void ReportError(const std::string& message) override { reported.push_back(message); }
    std::vector<std::string> reported;
};

// Records where menus were shown and keeps the open one open until the
// test closes it, as the window system's menu does until the user picks:
// Close hands the pick back the way the loop's event does.
class HeldPresenter final : public MenuPresenter {
  public:
    void Present(TPopupMenu& menu, TPoint screen, MenuClosed closed) override {
        shown.push_back({&menu, screen});
        m_open = &menu;
        m_closed = std::move(closed);
        if (opened) {
            opened();
        }
    }
    void Forget(const TPopupMenu& menu) override {
        forgotten.push_back(&menu);
        if (m_open == &menu) {
            m_open = nullptr;
            m_closed = nullptr;
        }
    }
    bool Open() const { return m_open != nullptr; }
    // Closes the open menu with `pick`; "closed" goes to `events` first
    // when the test keeps a list of them.
    void Close(std::optional<std::size_t> pick) {
        MenuClosed closed = std::move(m_closed);
        m_open = nullptr;
        if (events != nullptr) {
            events->push_back("closed");
        }
        if (closed) {
            closed(pick);
        }
    }

    struct Shown {
        const TPopupMenu* menu;
        TPoint at;
    };
    std::vector<Shown> shown;
    std::vector<const TPopupMenu*> forgotten;
    std::vector<std::string>* events = nullptr;
    std::function<void()> opened;  // runs as each menu opens

  private:
    const TPopupMenu* m_open = nullptr;
    MenuClosed m_closed;
};

// Ten skin items N11 .. N101 with the menu picture, the separator N1 and
// the exit item N2 "Вихід" with Ctrl+X, opening through `presenter` when
// one is given.
struct SkinMenu {
    explicit SkinMenu(MenuPresenter* presenter = nullptr) : menu{"PopupMenu1", presenter} {
        Build();
    }
    SkinMenu(const SkinMenu&) = delete;
    SkinMenu& operator=(const SkinMenu&) = delete;

    void Build() {
        menu.SetAlignment(TPopupAlignment::paCenter);
        for (SkinIndex k = 1; k <= kSkinCount; ++k) {
            TMenuItem& item = menu.Add("N" + std::to_string(k) + "1");
            item.SetCaption(std::string(SkinAt(k).Caption));
            item.SetShortCut(SkinAt(k).ShortCut);
            item.SetPicture(art::MenuGlyph{});
            item.SetOnClick(Recorder());
        }
        menu.Add("N1").SetCaption("-");
        TMenuItem& exit = menu.Add("N2");
        exit.SetCaption("Вихід");
        exit.SetShortCut(MakeShortCut('X', false, true, false));
        exit.SetOnClick(Recorder());
    }

    TNotifyEvent Recorder() {
        return [this](TComponent& sender) { clicked.push_back(sender.Name()); };
    }
    // Item i of the menu, counted from 0.
    TMenuItem& Item(std::size_t i) const { return *menu.Items().at(i); }

    TPopupMenu menu;
    std::vector<std::string> clicked;
};

}  // namespace teklo::ui::testing
