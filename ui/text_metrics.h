#pragma once

#include <string_view>

#include "font.h"

namespace teklo::ui {

// How text measures on the screen; the drawing layer answers from the real
// fonts, tests from a simple rule. Texts are UTF-8 and hold no tab: tabs are
// laid out by ForEachTabRun below.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual int Advance(const TFont& font, std::string_view run) const = 0;  // pixels
    virtual int LineHeight(const TFont& font) const = 0;                     // pixels
    // The width of an average character, which sets the tab stops.
    virtual int AverageCharWidth(const TFont& font) const = 0;  // pixels
};

// Tab stops stand every this many average character widths.
inline constexpr int kTabStopChars = 8;

// Splits one line of text at its tabs: `run(x, text)` is called for each
// piece without a tab, x being its offset in pixels from the line's start;
// a tab moves on to the next tab stop. Returns the width of the whole line.
template <typename Run>
int ForEachTabRun(std::string_view text, const TFont& font, const TextMetrics& metrics, Run&& run) {
    const int tabWidth = kTabStopChars * metrics.AverageCharWidth(font);
    int x = 0;
    for (;;) {
        const std::size_t tab = text.find('\t');
        const std::string_view piece = text.substr(0, tab);
        if (!piece.empty()) {
            run(x, piece);
            x += metrics.Advance(font, piece);
        }
        if (tab == std::string_view::npos) {
            return x;
        }
        x = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
        text.remove_prefix(tab + 1);
    }
}

inline int TextWidth(std::string_view text, const TFont& font, const TextMetrics& metrics) {
    return ForEachTabRun(text, font, metrics, [](int, std::string_view) {});
}

}  // namespace teklo::ui
