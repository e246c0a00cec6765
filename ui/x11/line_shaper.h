#pragma once

#include <X11/Xft/Xft.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ui/bidi_runs.h"
#include "ui/font.h"
#include "ui/x11/text_shaper.h"

namespace teklo::ui::x11 {

class XftFonts;

// One line of a text that needs shaping, laid out glyph by glyph as it is
// drawn: the glyphs in the faces that draw them, where each stands, and
// the width of them all.
struct ShapedLine {
    std::span<const XftGlyphFontSpec> glyphs;
    int width = 0;  // pixels
};

// Lays out lines that need shaping. A line is one paragraph: its
// characters are put in the order the bidirectional algorithm shows them,
// each run of one direction is split into the runs of one face that the
// fonts pick for its characters, as an unshaped text is, and each of those
// is shaped in its face. Glyphs stand at whole pixels, as Xft draws a text;
// each moves the pen on by the advance Xft gives it alone, changed by what
// the shaping changed of it (kerning, a cursive join), so a glyph the text
// does not move advances as it does in an unshaped text.
class LineShaper {
  public:
    LineShaper(Display* display, ShapingLibrary library);

    TextShaper& Shaper() { return m_shaper; }

    // Lays out `utf8` in `font`, the pen starting at `x` on the baseline
    // `baseline`. The glyphs stay valid until the next call.
    ShapedLine Lay(const XftFonts& fonts, const TFont& font, std::string_view utf8, int x,
                   int baseline);

    // Drops what was kept for `face`, which is being closed.
    void Forget(const XftFont* face) { m_shaper.Forget(face); }

  private:
    // A stretch of one face in a run of one direction.
    struct FaceRun {
        XftFont* face;
        std::size_t start;   // bytes into the line
        std::size_t length;  // bytes
    };

    Display* m_display;
    TextShaper m_shaper;
    // Storage reused from line to line.
    std::vector<char32_t> m_codes;
    std::vector<std::size_t> m_offsets;  // of each character's first byte, and the line's end
    std::vector<std::uint8_t> m_levels;
    std::vector<LevelRun> m_runs;
    std::vector<FaceRun> m_faceRuns;
    std::vector<ShapedGlyph> m_shaped;
    std::vector<XftGlyphFontSpec> m_glyphs;
};

}  // namespace teklo::ui::x11
