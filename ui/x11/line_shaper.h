#pragma once

#include <X11/Xft/Xft.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/bidi_runs.h"
#include "ui/font.h"
#include "ui/x11/text_shaper.h"

namespace teklo::ui::x11 {

class XftFonts;

// A stretch of a line that is laid out on its own: either characters that
// need no shaping, read left to right, drawn one glyph after the other as
// an unshaped text is; or a stretch that is shaped, in one direction. A
// line's advance is the sum of its pieces'.
struct LinePiece {
    std::size_t start = 0;   // bytes into the line
    std::size_t length = 0;  // bytes
    bool shaped = false;
    bool rightToLeft = false;
};

// One line of a text that needs shaping, laid out glyph by glyph as it is
// drawn: the glyphs in the faces that draw them, where each stands, and
// the width of them all.
struct ShapedLine {
    std::span<const XftGlyphFontSpec> glyphs;
    int width = 0;  // pixels
};

// Lays out lines that need shaping. A line is one paragraph: its
// characters are put in the order the bidirectional algorithm shows them,
// and each run of one direction is split into pieces (see Pieces). Each
// piece is split into the runs of one face that the fonts pick for its
// characters, as an unshaped text is. The characters of a piece that needs
// no shaping are drawn as in an unshaped text; a shaped piece's face runs
// are shaped in their faces, and each of its glyphs moves the pen on by the
// advance Xft gives it alone, changed by what the shaping changed of it
// (kerning, a cursive join), so a glyph the text does not move advances as
// in an unshaped text. Glyphs stand at whole pixels, and every piece ends
// on one.
class LineShaper {
  public:
    LineShaper(Display* display, ShapingLibrary library);

    TextShaper& Shaper() { return m_shaper; }

    // The pieces of `utf8`, in the order they are shown from left to right:
    // a right-to-left run is one shaped piece; a left-to-right run is split
    // into its stretches of characters that need no shaping and the
    // stretches that do, each with the character before it (the base a
    // mark may stand on). Valid until the next call with another text.
    std::span<const LinePiece> Pieces(std::string_view utf8);

    // Lays out `piece` of `utf8` in `font`, the pen starting at `x` on the
    // baseline `baseline`, appending its glyphs to `glyphs` when given one;
    // its advance.
    int LayPiece(const XftFonts& fonts, const TFont& font, std::string_view utf8,
                 const LinePiece& piece, int x, int baseline,
                 std::vector<XftGlyphFontSpec>* glyphs);

    // Lays out `utf8` whole, piece by piece. The glyphs stay valid until
    // the next call.
    ShapedLine Lay(const XftFonts& fonts, const TFont& font, std::string_view utf8, int x,
                   int baseline);

    // Drops what was kept for `face`, which is being closed.
    void Forget(const XftFont* face);

  private:
    // A stretch of one face in a shaped piece.
    struct FaceRun {
        XftFont* face;
        std::size_t start;   // bytes into the piece
        std::size_t length;  // bytes
    };
    // A glyph of a shaped face run in 64ths of a pixel, its advance the one
    // the line moves on by.
    struct RunGlyph {
        FT_UInt index;
        int advance;
        int xOffset;
        int yOffset;  // up
    };
    // The glyphs of a face run shaped within its piece; a caption shows
    // the same pieces second after second, which are shaped once.
    struct ShapedRun {
        const XftFont* face = nullptr;  // none: the entry is free
        std::string piece;
        std::size_t start = 0;
        std::size_t length = 0;
        bool rightToLeft = false;
        std::vector<RunGlyph> glyphs;
    };
    static constexpr std::size_t kKeptRuns = 8;

    const ShapedRun& ShapedRunOf(XftFont* face, std::string_view piece, std::size_t start,
                                 std::size_t length, bool rightToLeft);

    Display* m_display;
    TextShaper m_shaper;
    std::array<ShapedRun, kKeptRuns> m_runs;
    std::size_t m_nextRun = 0;  // the entry the next new run takes once all are used
    // The text whose pieces were found last, and storage reused from line
    // to line.
    std::string m_piecesOf;
    bool m_havePieces = false;
    std::vector<LinePiece> m_pieces;
    std::vector<char32_t> m_codes;
    std::vector<bool> m_needsShaping;
    std::vector<std::size_t> m_offsets;  // of each character's first byte, and the line's end
    std::vector<std::uint8_t> m_levels;
    std::vector<LevelRun> m_levelRuns;
    std::vector<FaceRun> m_faceRuns;
    std::vector<ShapedGlyph> m_shaped;
    std::vector<XftGlyphFontSpec> m_glyphs;
};

}  // namespace teklo::ui::x11
