#include "text_mask.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "code_points.h"
#include "font_handles.h"

namespace teklo::artgen {
namespace {

// One rendered glyph: its coverage rows and where its top-left pixel lies
// in the line's box.
struct PlacedGlyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

// Copies the grey bitmap FreeType rendered into the glyph slot; its pitch
// may be larger than its width, or negative for a bottom-up bitmap.
PlacedGlyph CopyBitmap(const FT_GlyphSlot slot, int penX, int baseline) {
    const FT_Bitmap& bitmap = slot->bitmap;
    PlacedGlyph glyph;
    glyph.left = penX + slot->bitmap_left;
    glyph.top = baseline - slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        const int row = bitmap.pitch >= 0 ? y : glyph.rows - 1 - y;
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * std::abs(bitmap.pitch);
        std::copy(source, source + glyph.width,
                  glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
    }
    return glyph;
}

}  // namespace

TextMask RenderTextMask(const FontFile& font, int pixelSize, std::string_view utf8) {
    const SizedFace sized = OpenSizedFace(font.path, font.index, pixelSize);
    FT_Face face = sized.face.get();
    TextMask mask;
    mask.ascent = sized.ascent;
    mask.height = sized.height;

    std::vector<PlacedGlyph> glyphs;
    int pen = 0;
    for (char32_t code : DecodeUtf8(utf8)) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0) {
            continue;
        }
        // A glyph without ink (a space) only moves the pen.
        if (face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            glyphs.push_back(CopyBitmap(face->glyph, pen, mask.ascent));
            mask.width = std::max(mask.width, glyphs.back().left + glyphs.back().width);
        }
        pen += static_cast<int>((face->glyph->advance.x + 32) / 64);
    }
    mask.width = std::max(mask.width, pen);
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    // Where glyphs overlap, a pixel keeps the larger of their coverages.
    for (const PlacedGlyph& glyph : glyphs) {
        for (int y = 0; y < glyph.rows; ++y) {
            const int my = glyph.top + y;
            for (int x = 0; x < glyph.width; ++x) {
                const int mx = glyph.left + x;
                if (mx < 0 || my < 0 || my >= mask.height) {
                    continue;
                }
                std::uint8_t& cell = mask.coverage[static_cast<std::size_t>(my) * mask.width + mx];
                cell =
                    std::max(cell, glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x]);
            }
        }
    }
    return mask;
}

}  // namespace teklo::artgen
