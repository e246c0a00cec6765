#pragma once

// The clock's skin menu, built the way the program builds it, with click
// handlers that record who was clicked.

#include <string>
#include <vector>

#include "art/menu_glyph.h"
#include "face/skin_table.h"
#include "ui/exceptions.h"
#include "ui/menu_item.h"
#include "ui/popup_menu.h"

namespace teklo::ui::testing {

class RecordingReporter final : public ErrorReporter {
  public:
    void ReportError(const std::string& message) override { reported.push_back(message); }
    std::vector<std::string> reported;
};

// Ten skin items N11 .. N101 with the menu picture, the separator N1 and
// the exit item N2 "Вихід" with Ctrl+X.
struct SkinMenu {
    SkinMenu() {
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
    SkinMenu(const SkinMenu&) = delete;
    SkinMenu& operator=(const SkinMenu&) = delete;

    TNotifyEvent Recorder() {
        return [this](TComponent& sender) { clicked.push_back(sender.Name()); };
    }
    // Item i of the menu, counted from 0.
    TMenuItem& Item(std::size_t i) const { return *menu.Items().at(i); }

    TPopupMenu menu{"PopupMenu1"};
    std::vector<std::string> clicked;
};

}  // namespace teklo::ui::testing
