/*
 * Converts the skin's time size from points to pixels at 96 per inch and measures the text box at
 * that size. It checks the box against the skin's text field, using the skin's left and top
 * position. It then resolves the skin's time colour and measures readability twice: over the whole
 * box, and over only the pixels the rendered glyph mask covers.
 */
#include "time_on_skin.h"

#include "face/color.h"
#include "face/point_size.h"
#include "text_mask.h"

namespace teklo::artgen {

TimeOnSkin MeasureTimeOnSkin(const RgbImage& picture, SkinIndex skin, const FontFile& font,
                             std::string_view text) {
    const TSkin& row = SkinAt(skin);
    const int pixels = PointsToPixels(row.TimeSize, 96);
    TimeOnSkin result;
    result.box = MeasureText(font, pixels, text);
    // Skins are numbered from 1, so skin 1 reads element 0.
    result.field = art::kSkinTextFields[static_cast<std::size_t>(skin - 1)];
    result.insideField = row.TimeLeft >= result.field.left && row.TimeTop >= result.field.top &&
                         row.TimeLeft + result.box.width <= result.field.right &&
                         row.TimeTop + result.box.height <= result.field.bottom;
    const Rgb color = ResolveTextColor(row.TimeColor, StandardSystemColors{});
    const std::uint8_t ink[3] = {color.r, color.g, color.b};
    result.underBox = MeasureReadability(picture, row.TimeLeft, row.TimeTop, result.box.width,
                                         result.box.height, ink);
    result.underGlyphs = MeasureGlyphReadability(picture, row.TimeLeft, row.TimeTop,
                                                 RenderTextMask(font, pixels, text), ink);
    return result;
}

}  // namespace teklo::artgen
