#pragma once

#include <string_view>

#include "font.h"
#include "geometry.h"

namespace teklo::ui {

// How one character is drawn: how far it moves the pen, and the box of
// every pixel its glyph can touch, relative to the pen's place on the top
// edge of the line box.
struct CharacterExtents {
    int advance = 0;  // pixels
    TRect ink;        // pixels; empty for a character that draws nothing

    friend bool operator==(const CharacterExtents&, const CharacterExtents&) = default;
};

// How text measures on the screen; the drawing layer answers from the real
// fonts, tests from a simple rule. Texts are UTF-8 and hold no tab: tabs are
// laid out by ForEachTabRun below. A run is drawn character by character
// with the pen moving on by each one's advance, so the advance of a run is
// the sum of its characters' advances.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual int Advance(const TFont& font, std::string_view run) const = 0;  // pixels
    virtual int LineHeight(const TFont& font) const = 0;                     // pixels
    // The width of an average character, which sets the tab stops.
    virtual int AverageCharWidth(const TFont& font) const = 0;  // pixels
    virtual CharacterExtents Extents(const TFont& font, char32_t c) const = 0;
    // The box of every pixel the glyphs of `run` touch, from the pen's
    // place on the top edge of the line box; empty when the run draws
    // nothing. By default each character's own ink, the pen moving on by
    // its advance, as an unshaped run is drawn.
    virtual TRect Ink(const TFont& font, std::string_view run) const;
};

// Tab stops stand every this many average character widths.
inline constexpr int kTabStopChars = 8;

// The x of the first tab stop after `x`, stops standing every `tabWidth`
// pixels; a font without width keeps x.
inline int NextTabStop(int x, int tabWidth) {
    return tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
}

// Splits one line of text at its tabs: `run(x, text)` is called for each
// piece without a tab, x being its offset in pixels from the line's start;
// a tab moves on to the next tab stop. Returns the width of the whole line.

template <typename Run>
int ForEachTabRun(std::string_view text, const TFont& font, const TextMetrics& metrics, Run&& run) {
    int tabWidth = -1;  // pixels, measured at the first tab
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
        if (tabWidth < 0) {
            tabWidth = kTabStopChars * metrics.AverageCharWidth(font);
        }
        x = NextTabStop(x, tabWidth);
        text.remove_prefix(tab + 1);
    }
}

inline int TextWidth(std::string_view text, const TFont& font, const TextMetrics& metrics) {
    return ForEachTabRun(text, font, metrics, [](int, std::string_view) {});
}

// The ink of one line of text, tabs at their stops, from the line box's
// top-left corner.
TRect LineInk(std::string_view text, const TFont& font, const TextMetrics& metrics);

// The size a line of text takes when nothing of it may be cut: its
// advance or as far right as its ink reaches, and the font's line height
// or as deep as its ink reaches.
int InkedWidth(std::string_view text, const TFont& font, const TextMetrics& metrics);
int InkedLineHeight(std::string_view text, const TFont& font, const TextMetrics& metrics);

}  // namespace teklo::ui
