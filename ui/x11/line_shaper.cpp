#include "ui/x11/line_shaper.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/x11/xft_fonts.h"

namespace teklo::ui::x11 {

namespace {

// 64ths of a pixel to the nearest whole pixel, halves up.
int Pixels(int sixtyFourths) {
    return (sixtyFourths + 32) >> 6;
}

}  // namespace

LineShaper::LineShaper(Display* display, ShapingLibrary library)
    : m_display(display), m_shaper(std::move(library)) {}

ShapedLine LineShaper::Lay(const XftFonts& fonts, const TFont& font, std::string_view utf8, int x,
                           int baseline) {
    m_codes.clear();
    m_offsets.clear();
    m_glyphs.clear();
    std::size_t at = 0;
    ForEachCodePoint(utf8, [&](std::optional<char32_t> c, std::string_view bytes) {
        // A byte that begins no character takes the direction of the
        // replacement character: none of its own.
        m_codes.push_back(c.value_or(U'\uFFFD'));
        m_offsets.push_back(at);
        at += bytes.size();
    });
    m_offsets.push_back(utf8.size());
    m_shaper.Levels(m_codes, m_levels);
    OrderRunsForDisplay(m_levels, m_runs);
    int pen = 0;  // 64ths of a pixel right of x
    for (const LevelRun& run : m_runs) {
        const std::size_t first = m_offsets[run.start];
        m_faceRuns.clear();
        fonts.ForEachFaceRun(
            font, utf8.substr(first, m_offsets[run.end] - first),
            [&](XftFont* face, std::string_view part) {
                m_faceRuns.push_back(
                    {face, static_cast<std::size_t>(part.data() - utf8.data()), part.size()});
            });
        // Right to left, the face run that comes last is shown first.
        if (run.RightToLeft()) {
            std::reverse(m_faceRuns.begin(), m_faceRuns.end());
        }
        for (const FaceRun& part : m_faceRuns) {
            m_shaped.clear();
            m_shaper.Shape(part.face, utf8, part.start, part.length, run.RightToLeft(), m_shaped);
            for (const ShapedGlyph& glyph : m_shaped) {
                const FT_UInt index = glyph.index;
                XGlyphInfo alone{};
                XftGlyphExtents(m_display, part.face, &index, 1, &alone);
                m_glyphs.push_back({part.face, index,
                                    static_cast<short>(x + Pixels(pen + glyph.xOffset)),
                                    static_cast<short>(baseline - Pixels(glyph.yOffset))});
                pen += alone.xOff * 64 + glyph.advance - glyph.faceAdvance;
            }
        }
    }
    return {m_glyphs, Pixels(pen)};
}

}  // namespace teklo::ui::x11
