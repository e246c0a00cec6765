/*
 * Splits a line into pieces in display order and lays each out as positioned Xft glyphs. Pieces
 * decodes the UTF-8 into code points, gets their bidi levels and display-ordered level runs from
 * the TextShaper, and cuts left-to-right runs into stretches that need shaping and stretches that
 * don't, keeping the result until another text comes. LayPiece draws an unshaped piece glyph by
 * glyph in whole pixels, and a shaped one face run by face run through a ring of kept ShapedRuns,
 * its pen in 64ths of a pixel. Lay chains the pieces, each starting where the last ended.
 */
#include "ui/x11/line_shaper.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/needs_shaping.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::ui::x11 {

namespace {

// 64ths of a pixel to the nearest whole pixel, halves up.
int Pixels(int sixtyFourths) {
    // Adding half a pixel before dropping the six fraction bits rounds: 96 (1.5 px) gives 128 >> 6
    // = 2, and 95 gives 127 >> 6 = 1.
    return (sixtyFourths + 32) >> 6;
}

}  // namespace

LineShaper::LineShaper(Display* display, ShapingLibrary library)
    : m_display(display), m_shaper(std::move(library)) {}

std::span<const LinePiece> LineShaper::Pieces(std::string_view utf8) {
    // m_havePieces keeps a first call with an empty text from matching the empty m_piecesOf.
    if (m_havePieces && m_piecesOf == utf8) {
        return m_pieces;
    }
    m_piecesOf.assign(utf8);
    m_havePieces = true;
    m_pieces.clear();
    m_codes.clear();
    m_needsShaping.clear();
    m_offsets.clear();
    std::size_t at = 0;
    ForEachCodePoint(utf8, [&](std::optional<char32_t> c, std::string_view bytes) {
        // A byte that begins no character takes the direction of the
        // replacement character: none of its own.
        m_codes.push_back(c.value_or(U'\uFFFD'));
        m_needsShaping.push_back(c && NeedsShaping(*c));
        m_offsets.push_back(at);
        at += bytes.size();
    });
    // The closing offset lets m_offsets[end] give a byte position when end is the character count.
    m_offsets.push_back(utf8.size());
    m_shaper.Levels(m_codes, m_levels);
    OrderRunsForDisplay(m_levels, m_levelRuns);
    auto add = [&](std::size_t first, std::size_t end, bool shaped, bool rightToLeft) {
        if (end > first) {
            m_pieces.push_back(
                {m_offsets[first], m_offsets[end] - m_offsets[first], shaped, rightToLeft});
        }
    };
    for (const LevelRun& run : m_levelRuns) {
        if (run.RightToLeft()) {
            add(run.start, run.end, true, true);
            continue;
        }
        std::size_t i = run.start;
        while (i < run.end) {
            std::size_t simple = i;
            while (simple < run.end && !m_needsShaping[simple]) {
                ++simple;
            }
            if (simple == run.end) {
                add(i, simple, false, false);
                break;
            }
            // The character before the stretch that needs shaping goes
            // with it.
            const std::size_t stretch = simple > i ? simple - 1 : simple;
            add(i, stretch, false, false);
            std::size_t end = simple;
            while (end < run.end && m_needsShaping[end]) {
                ++end;
            }
            add(stretch, end, true, false);
            i = end;
        }
    }
    return m_pieces;
}

const LineShaper::ShapedRun& LineShaper::ShapedRunOf(XftFont* face, std::string_view piece,
                                                     std::size_t start, std::size_t length,
                                                     bool rightToLeft) {
    for (const ShapedRun& run : m_runs) {
        if (run.face == face && run.start == start && run.length == length &&
            run.rightToLeft == rightToLeft && run.piece == piece) {
            return run;
        }
    }
    // When no entry matches, the slots are overwritten in turn, so at most eight runs stay kept.
    ShapedRun& run = m_runs[m_nextRun];
    m_nextRun = (m_nextRun + 1) % kKeptRuns;
    run.face = face;
    run.piece.assign(piece);
    run.start = start;
    run.length = length;
    run.rightToLeft = rightToLeft;
    run.glyphs.clear();
    m_shaped.clear();
    // When the face cannot be locked, Shape adds nothing, so the run keeps no glyphs and advances
    // nothing.
    m_shaper.Shape(face, piece, start, length, rightToLeft, m_shaped);
    for (const ShapedGlyph& glyph : m_shaped) {
        const FT_UInt index = glyph.index;
        XGlyphInfo alone{};
        XftGlyphExtents(m_display, face, &index, 1, &alone);
        // Xft's own advance in 64ths plus HarfBuzz's change to it: with xOff 10 (640), a shaped
        // advance of 600 against a face advance of 640 gives 600, and a glyph the shaping left
        // alone keeps exactly 640 even where the two advances differ.
        run.glyphs.push_back({index, alone.xOff * 64 + glyph.advance - glyph.faceAdvance,
                              glyph.xOffset, glyph.yOffset});
    }
    return run;
}

int LineShaper::LayPiece(const XftFonts& fonts, const TFont& font, std::string_view utf8,
                         const LinePiece& piece, int x, int baseline,
                         std::vector<XftGlyphFontSpec>* glyphs) {
    const std::string_view text = utf8.substr(piece.start, piece.length);
    if (!piece.shaped) {
        // As an unshaped text is drawn: each character's glyph in the face
        // that draws it, moving the pen on by its advance; a byte that
        // begins no character draws nothing.
        int pen = 0;  // pixels right of x
        fonts.ForEachFaceRun(font, text, [&](XftFont* face, std::string_view part) {
            ForEachCodePoint(part, [&](std::optional<char32_t> c, std::string_view) {
                if (!c) {
                    return;
                }
                // The unshaped path keeps its pen in whole pixels, adding each glyph's Xft
                // advance.
                const FT_UInt index = XftCharIndex(m_display, face, static_cast<FcChar32>(*c));
                XGlyphInfo alone{};
                XftGlyphExtents(m_display, face, &index, 1, &alone);
                if (glyphs != nullptr) {
                    glyphs->push_back(
                        {face, index, static_cast<short>(x + pen), static_cast<short>(baseline)});
                }
                pen += alone.xOff;
            });
        });
        return pen;
    }
    m_faceRuns.clear();
    fonts.ForEachFaceRun(font, text, [&](XftFont* face, std::string_view part) {
        m_faceRuns.push_back(
            {face, static_cast<std::size_t>(part.data() - text.data()), part.size()});
    });
    // Right to left, the face run that comes last is shown first.
    if (piece.rightToLeft) {
        std::reverse(m_faceRuns.begin(), m_faceRuns.end());
    }
    int pen = 0;  // 64ths of a pixel right of x
    for (const FaceRun& part : m_faceRuns) {
        const ShapedRun& run =
            ShapedRunOf(part.face, text, part.start, part.length, piece.rightToLeft);
        for (const RunGlyph& glyph : run.glyphs) {
            if (glyphs != nullptr) {
                glyphs->push_back({part.face, glyph.index,
                                   static_cast<short>(x + Pixels(pen + glyph.xOffset)),
                                   static_cast<short>(baseline - Pixels(glyph.yOffset))});
            }
            pen += glyph.advance;
        }
    }
    return Pixels(pen);
}

ShapedLine LineShaper::Lay(const XftFonts& fonts, const TFont& font, std::string_view utf8, int x,
                           int baseline) {
    m_glyphs.clear();
    int width = 0;
    for (const LinePiece& piece : Pieces(utf8)) {
        width += LayPiece(fonts, font, utf8, piece, x + width, baseline, &m_glyphs);
    }
    return {m_glyphs, width};
}

void LineShaper::Forget(const XftFont* face) {
    for (ShapedRun& run : m_runs) {
        if (run.face == face) {
            // A freed entry no longer matches the closed face's address, which a later font may
            // reuse.
            run.face = nullptr;
        }
    }
    m_shaper.Forget(face);
}

}  // namespace teklo::ui::x11
