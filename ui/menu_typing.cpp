#include "menu_typing.h"

#include <cstddef>
#include <optional>

#include "face/utf8.h"

namespace teklo::ui {

MenuTyping TypeInMenu(std::span<const std::string_view> captions, int highlighted, char32_t typed,
                      const CaseFolder& folder) {
    if (typed == 0) {
        return {};
    }
    const char32_t wanted = folder.Fold(typed);
    int first = -1;
    int next = -1;  // the first match after the highlighted entry
    int matches = 0;
    bool highlightedMatches = false;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::optional<char32_t> c = FirstCodePoint(captions[i]);
        if (!c || folder.Fold(*c) != wanted) {
            continue;
        }
        const int index = static_cast<int>(i);
        ++matches;
        if (first < 0) {
            first = index;
        }
        if (index == highlighted) {
            highlightedMatches = true;
        } else if (next < 0 && highlighted >= 0 && index > highlighted) {
            next = index;
        }
    }
    if (matches == 0) {
        return {};
    }
    if (matches == 1) {
        return {MenuTypingAction::Pick, first};
    }
    // The highlight steps on only from one of the matches; from any other
    // entry, and from the last match, it starts again at the first.
    return {MenuTypingAction::Highlight, highlightedMatches && next >= 0 ? next : first};
}

MenuTyping TypeInMenu(std::span<const std::string_view> captions, int highlighted, char32_t typed) {
    return TypeInMenu(captions, highlighted, typed, CaseFolder());
}

}  // namespace teklo::ui
