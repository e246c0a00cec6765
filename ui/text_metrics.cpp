/*
 * Measures the ink of text character by character, and for lines holding tabs run by run at the
 * places ForEachTabRun gives, then widens a line's width and height to take in ink that reaches
 * past them.
 */
#include "text_metrics.h"

#include <algorithm>

#include "face/utf8.h"

namespace teklo::ui {

TRect TextMetrics::Ink(const TFont& font, std::string_view run) const {
    TRect ink;
    int x = 0;
    while (!run.empty()) {
        const std::optional<char32_t> c = FirstCodePoint(run);
        // A malformed byte is measured as U+FFFD and skipped alone, so the loop always moves on.
        const char32_t code = c.value_or(U'\uFFFD');
        run.remove_prefix(c ? EncodedLength(code) : 1);
        const CharacterExtents extents = Extents(font, code);
        ink = ink.Union(extents.ink.Offset(x, 0));
        x += extents.advance;
    }
    return ink;
}

TRect LineInk(std::string_view text, const TFont& font, const TextMetrics& metrics) {
    // Without a tab, the whole line is one run starting at x 0.
    if (text.find('\t') == std::string_view::npos) {
        return metrics.Ink(font, text);
    }
    TRect ink;
    ForEachTabRun(text, font, metrics, [&](int x, std::string_view run) {
        ink = ink.Union(metrics.Ink(font, run).Offset(x, 0));
    });
    return ink;
}

int InkedWidth(std::string_view text, const TFont& font, const TextMetrics& metrics) {
    // A glyph's ink can end past its advance; the larger of the two right edges is the width.
    return std::max(TextWidth(text, font, metrics), LineInk(text, font, metrics).Right);
}

int InkedLineHeight(std::string_view text, const TFont& font, const TextMetrics& metrics) {
    return std::max(metrics.LineHeight(font), LineInk(text, font, metrics).Bottom);
}

}  // namespace teklo::ui
