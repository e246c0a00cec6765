#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "case_folder.h"

namespace teklo::ui {

// What a character typed in an open menu asks for.
enum class MenuTypingAction : std::uint8_t { Ignore, Highlight, Pick };

struct MenuTyping {
    MenuTypingAction action = MenuTypingAction::Ignore;
    int index = -1;  // the entry to highlight or pick; -1 with Ignore

    friend bool operator==(const MenuTyping&, const MenuTyping&) = default;
};

// Selects an entry by the first character of its caption, compared
// without regard to case. `captions` are those of the entries that can be
// picked, in menu order (UTF-8); `highlighted` indexes them, -1 for none.
// When exactly one caption begins with `typed`, its entry is picked; when
// several do, the next of them after the highlighted entry is highlighted,
// or the first of them when the highlighted entry is none of them or the
// last; when none does, nothing happens.
MenuTyping TypeInMenu(std::span<const std::string_view> captions, int highlighted, char32_t typed,
                      const CaseFolder& folder);
MenuTyping TypeInMenu(std::span<const std::string_view> captions, int highlighted, char32_t typed);

}  // namespace teklo::ui
