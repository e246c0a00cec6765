/*
 * Finds a bold face file through fontconfig and measures one line of text with FreeType. Match
 * builds a bold, upright pattern for one family, applies the configuration and default
 * substitutions, and takes fontconfig's best match. In exact mode a match counts only when one of
 * its family names is the requested name. ResolveTimeFont tries three families in exact mode and
 * then falls back to any bold sans-serif. ResolveBoldFamily either throws or falls back, depending
 * on `exact`. MeasureText sums the unrounded glyph advances and rounds only the total.
 */
#include "time_font.h"

#include <strings.h>
#include <array>
#include <stdexcept>

#include "code_points.h"
#include "font_handles.h"

namespace teklo::artgen {
namespace {

bool HasFamily(FcPattern* pattern, std::string_view family) {
    FcChar8* value = nullptr;
    // Checks every family name the match lists, not only its first. The size check plus
    // strncasecmp makes a whole-name, case-insensitive comparison, so a longer name that merely
    // starts with `family` does not count.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::string name(reinterpret_cast<const char*>(value));
        if (name.size() == family.size() &&
            strncasecmp(name.c_str(), family.data(), family.size()) == 0) {
            return true;
        }
    }
    return false;
}

// The best bold match for `family`; empty path when `exact` and fontconfig
// only offers a substitute.
FontFile Match(std::string_view family, bool exact) {
    FontFile font;
    const FcPatternHandle pattern(FcPatternCreate());
    if (!pattern) {
        return font;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions fill the pattern before FcFontMatch, which expects a pattern completed
    // this way.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FcPatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) {
        return font;
    }
    // The strings below point into `match` and are copied before it goes.
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0;
    // When `exact` is false any match is taken, a substitute family included.
    if ((!exact || HasFamily(match.get(), family)) &&
        FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch) {
        font.path = reinterpret_cast<const char*>(file);
        // If the match has no FC_INDEX, `index` stays 0, the file's first face.
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        font.index = index;
        if (FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch) {
            font.family = reinterpret_cast<const char*>(name);
        }
    }
    return font;
}

}  // namespace

FontFile ResolveBoldFamily(std::string_view family, bool exact) {
    FontFile font = Match(family, exact);
    if (font.path.empty()) {
        if (exact) {
            throw std::runtime_error("font family not installed: " + std::string(family));
        }
        // A missing family that is not required exactly falls back to the generic bold sans-serif.
        font = Match("sans-serif", false);
    }
    if (font.path.empty()) {
        throw std::runtime_error("fontconfig found no bold sans-serif face");
    }
    return font;
}

FontFile ResolveTimeFont() {
    for (std::string_view family :
         std::array<std::string_view, 3>{"MS Sans Serif", "Liberation Sans", "Arimo"}) {
        FontFile font = Match(family, true);
        if (!font.path.empty()) {
            return font;
        }
    }
    return ResolveBoldFamily("sans-serif", false);
}

TextBox MeasureText(const FontFile& font, int pixelSize, std::string_view utf8) {
    const SizedFace sized = OpenSizedFace(font.path, font.index, pixelSize);
    FT_Face face = sized.face.get();
    TextBox box;
    box.ascent = sized.ascent;
    box.height = sized.height;
    FT_Pos advance = 0;
    for (char32_t code : DecodeUtf8(utf8)) {
        // A character whose glyph fails to load adds no width.
        if (FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            advance += face->glyph->advance.x;
        }
    }
    // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest pixel. For example, a
    // total of 1000 becomes 1032 / 64 = 16.
    box.width = static_cast<int>((advance + 32) / 64);
    return box;
}

}  // namespace teklo::artgen
