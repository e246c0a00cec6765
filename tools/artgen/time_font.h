#pragma once

#include <string>
#include <string_view>

namespace teklo::artgen {

// The bold face the window draws the time text with, found through
// fontconfig: "MS Sans Serif", "Liberation Sans", "Arimo", then any bold
// sans-serif, the first whose family fontconfig really has.
struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
};

FontFile ResolveTimeFont();

// A bold face of one named family, or the generic bold sans-serif when the
// family is missing and `exact` is false. Throws when `exact` and missing.
FontFile ResolveBoldFamily(std::string_view family, bool exact);

// The box of one line of text at a pixel size (em size = character height):
// its width is the sum of the glyphs' advances, its height ascender plus
// descender, both as FreeType gives them at that size.
struct TextBox {
    int width = 0;
    int height = 0;
    int ascent = 0;  // baseline below the box top
};

TextBox MeasureText(const FontFile& font, int pixelSize, std::string_view utf8);

}  // namespace teklo::artgen
