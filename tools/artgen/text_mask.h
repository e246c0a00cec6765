#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "time_font.h"

namespace teklo::artgen {

// The pixels one line of text covers, each with its coverage from 0 (no
// ink) to 255 (all ink), from the top-left corner of the line's box: the
// baseline lies `ascent` below the top, as in TextBox.
struct TextMask {
    int width = 0;
    int height = 0;
    int ascent = 0;
    std::vector<std::uint8_t> coverage;  // rows top-down

    std::uint8_t At(int x, int y) const {
        return coverage[static_cast<std::size_t>(y) * width + x];
    }
};

// The mask of `utf8` at a pixel size (em size), drawn the way the window's
// Xft draws it: every glyph at a whole-pixel pen position, the pen moved by
// each glyph's advance rounded to whole pixels, the outlines rendered with
// grey anti-aliasing. The mask reaches as far right as the advances or the
// ink go; ink left of the first pen position or outside the line's rows is
// left out (digits and separators have none). Throws when FreeType cannot
// open the face.
TextMask RenderTextMask(const FontFile& font, int pixelSize, std::string_view utf8);

}  // namespace teklo::artgen
