#pragma once

#include <string_view>

#include "art/text_fields.h"
#include "contrast.h"
#include "face/skin_table.h"
#include "image.h"
#include "time_font.h"

namespace teklo::artgen {

// How a time text sits on a skin's picture when drawn in the skin's
// colour, bold, at its size and from its left and top, as the window draws
// it at 96 pixels per inch, where picture and client pixels are the same.
struct TimeOnSkin {
    TextBox box;              // the line's box, its advances unrounded
    art::TextField field;     // the part of the picture made to carry the time
    bool insideField{};       // the box lies in the field: the time ends inside it
    Readability underBox;     // the picture pixels in the box
    Readability underGlyphs;  // the picture pixels the glyphs cover
};

// Measures `text` on skin `skin`'s decoded `picture`. The box adds the
// glyphs' advances unrounded; Xft rounds each to whole pixels, which makes
// "23:59:59" at the skins' sizes as wide or up to two pixels narrower, so
// its box inside the field means the text the window draws is inside too
// (the rendering tests check the window's own box against the field).
TimeOnSkin MeasureTimeOnSkin(const RgbImage& picture, SkinIndex skin, const FontFile& font,
                             std::string_view text);

}  // namespace teklo::artgen
