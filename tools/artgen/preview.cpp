/*
 * Rebuilds the generated art from its encoded streams and lays it out as preview PNGs. JPEG
 * pictures go through DecodeJpeg, while the menu BMP and the icon file are parsed here byte by
 * byte. Each image becomes a temporary cairo surface that Blit paints, usually magnified with
 * nearest filtering. ComposeSkin puts a skin's clock text over its picture, using that skin's row
 * in Skins. WriteSkinTiles and WritePreviewSheet both build on ComposeSkin: the first writes one
 * PNG per skin plus an extras sheet, the second writes one labelled sheet and, optionally, a
 * half-size copy.
 */
#include "preview.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "cairo_font.h"
#include "cairo_handles.h"
#include "canvas.h"
#include "face/color.h"
#include "face/point_size.h"
#include "face/skin_table.h"
#include "jpeg_codec.h"

namespace teklo::artgen {
namespace {

// The clock text drawn on every composed skin.
constexpr std::string_view kTimeText = "23:59:59";
constexpr std::uint32_t kSheetBackground = 0xE9ECEF;
// HalveOverMenu also puts this colour in place of the menu picture's transparent pixels.
constexpr std::uint32_t kMenuBackground = 0xF0F0F0;  // the standard scheme's menu colour

// An RGB image as a cairo surface.
CairoSurface ToSurface(const RgbImage& image) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
    // Cairo requires a flush before its pixel data is written directly, and mark_dirty afterwards
    // so that it rereads the changed pixels.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows can be padded, so each row begins at y * stride and not at y * width * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // Packs the image's R, G and B bytes into cairo's native 0xAARRGGBB word; for example
            // (0x12, 0x34, 0x56) becomes 0xFF123456.
            row[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// A straight-alpha image as a premultiplied cairo surface.
CairoSurface ToSurface(const RgbaImage& image) {
    CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            const unsigned a = p[3];
            // ARGB32 expects each colour already multiplied by alpha, rounded to nearest: for c =
            // 200 and a = 128, (25600 + 127) / 255 = 100.
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Draws `image` at (x, y) magnified `scale` times, pixels kept square.
template <typename Image>
void Blit(cairo_t* cr, const Image& image, double x, double y, int scale) {
    // The surface is a temporary copy that has to outlive cairo_paint below, which it does by
    // living until Blit returns.
    const CairoSurface surface = ToSurface(image);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The scale is set before the source is attached, so each image pixel covers scale x scale
    // device pixels.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // Nearest filtering keeps magnified pixels as hard squares instead of blending neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Label(cairo_t* cr, const CairoFont& font, double x, double y, double size,
           std::string_view text) {
    // Cairo places text by its baseline, so y is the baseline; the std::string copy supplies the
    // terminator that a string_view lacks.
    font.Use(cr, size);
    SetColor(cr, 0x222831);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, std::string(text).c_str());
}

// Little-endian read; the top byte is widened to uint32_t first so the shift into bit 31 stays
// unsigned.
std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Expects a bottom-up 24-bit BMP with width at byte 18, height at 22 and pixel offset at 10, and
// rows without padding, which holds when width * 3 is a multiple of 4 (32 wide gives 96 bytes).
RgbImage DecodeBmp24(std::span<const std::uint8_t> bmp) {
    RgbImage image{static_cast<int>(ReadU32(bmp, 18)), static_cast<int>(ReadU32(bmp, 22)), {}};
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    const std::size_t offset = ReadU32(bmp, 10);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* s =
                &bmp[offset +
                     (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 3];
            auto* d = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            // Stored BGR is swapped to RGB.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return image;
}

// The menu row's 16 x 16 glyph: every other source pixel (the even ones),
// pure white left out to show the menu's background.
RgbImage HalveOverMenu(const RgbImage& picture) {
    // Odd sizes round down, so a 33-wide source drops its last column.
    RgbImage half{picture.width / 2, picture.height / 2, {}};
    // The colour of the bottom-left pixel is the key: every sampled pixel matching it exactly is
    // shown as menu background.
    const std::uint8_t* transparent = picture.At(0, picture.height - 1);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            // Output pixel (3, 5) takes source pixel (6, 10), with no averaging of neighbours.
            const std::uint8_t* p = picture.At(2 * x, 2 * y);
            const bool clear =
                p[0] == transparent[0] && p[1] == transparent[1] && p[2] == transparent[2];
            half.rgb.push_back(clear ? (kMenuBackground >> 16) & 0xFF : p[0]);
            half.rgb.push_back(clear ? (kMenuBackground >> 8) & 0xFF : p[1]);
            half.rgb.push_back(clear ? kMenuBackground & 0xFF : p[2]);
        }
    }
    return half;
}

// The nine images of the icon file as straight-alpha pictures.
std::vector<RgbaImage> DecodeIcon(std::span<const std::uint8_t> ico) {
    std::vector<RgbaImage> images;
    // Image count is the little-endian 16-bit value at bytes 4 and 5, and 16-byte directory
    // entries follow from byte 6.
    const unsigned count = ico[4] | (ico[5] << 8);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const std::size_t at = ReadU32(ico, entry + 12);
        // The header's width at offset 4 sets both sides, so each image is treated as square.
        const int size = static_cast<int>(ReadU32(ico, at + 4));
        const int bits = ico[at + 14];
        const std::size_t palette = at + 40;
        // Up to 8 bits, a palette of 4-byte entries follows the 40-byte header: 4 << 4 = 64 bytes
        // for 4-bit, 1024 for 8-bit.
        const std::size_t pixels = palette + (bits <= 8 ? (std::size_t{4} << bits) : 0);
        // Rows are padded to 32 bits: a 48-pixel 4-bit row has 192 bits, so (192 + 31) / 32 * 4 =
        // 24 bytes.
        const std::size_t rowBytes = ((static_cast<std::size_t>(size) * bits + 31) / 32) * 4;
        // The 1-bit mask follows the colour rows; a 16-pixel mask row rounds up to 4 bytes.
        const std::size_t mask = pixels + rowBytes * size;
        const std::size_t maskRow = ((static_cast<std::size_t>(size) + 31) / 32) * 4;
        RgbaImage image{size, size,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
        for (int y = 0; y < size; ++y) {
            const std::size_t row = pixels + rowBytes * static_cast<std::size_t>(size - 1 - y);
            const std::size_t mrow = mask + maskRow * static_cast<std::size_t>(size - 1 - y);
            for (int x = 0; x < size; ++x) {
                std::uint8_t* d = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                // The mask is read most significant bit first: x = 9 tests byte 1 shifted right by
                // 6, and a set bit means transparent.
                const bool clear = (ico[mrow + x / 8] >> (7 - x % 8)) & 1;
                if (bits == 32) {
                    const std::uint8_t* s = &ico[row + static_cast<std::size_t>(x) * 4];
                    // 32-bit images carry their own alpha in the fourth byte and ignore the mask.
                    d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
                } else {
                    const unsigned index =
                        bits == 8 ? ico[row + x] : (ico[row + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
                    // Palette entries are stored blue, green, red, unused.
                    const std::uint8_t* s = &ico[palette + index * 4];
                    d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = clear ? 0 : 255;
                }
            }
        }
        images.push_back(std::move(image));
    }
    return images;
}

// Writes `surface` as a PNG at `path`; throws when cairo cannot.
void WritePng(cairo_surface_t* surface, const std::string& path) {
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

RgbImage ComposeSkin(const PictureStreams& streams, int skin, const FontFile& timeFont) {
    // Skin numbers run from 1 to 10 and index both Skins and the first ten JPEG streams.
    const TSkin& row = Skins[static_cast<std::size_t>(skin - 1)];
    const RgbImage picture = DecodeJpeg(streams.jpegs[static_cast<std::size_t>(skin - 1)]);
    Canvas canvas(128, 128);
    cairo_t* cr = canvas.cr();
    SetColor(cr, 0xFFFFFF);  // clWindow, the window background
    cairo_paint(cr);
    Blit(cr, picture, 0, 0, 1);
    // The font size comes from the skin's point size at 96 dpi.
    const int pixels = PointsToPixels(row.TimeSize, 96);
    const TextBox box = MeasureText(timeFont, pixels, kTimeText);
    const Rgb color = ResolveTextColor(row.TimeColor, StandardSystemColors{});
    CairoFont font(timeFont);
    font.Use(cr, pixels);
    cairo_set_source_rgb(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0);
    // Adding the ascent moves the baseline down so that the text's top lands on TimeTop.
    cairo_move_to(cr, row.TimeLeft, row.TimeTop + box.ascent);
    cairo_show_text(cr, std::string(kTimeText).c_str());
    return canvas.ToRgbOnWhite();
}

void WriteSkinTiles(const PictureStreams& streams, const FontFile& timeFont,
                    const std::string& directory) {
    for (int skin = 1; skin <= 10; ++skin) {
        // 512 = 128 x 4, one composed skin magnified four times.
        const CairoSurface tile(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 512, 512));
        {
            const CairoContext cr(cairo_create(tile.get()));
            Blit(cr.get(), ComposeSkin(streams, skin, timeFont), 0, 0, 4);
        }
        // The inner braces end the drawing context before the tile is written.
        WritePng(tile.get(), directory + "/skin" + std::to_string(skin) + ".png");
    }
    // The small pictures, magnified: close x16, menu x8 and halved x8, icons x4.
    const CairoSurface extras(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1900, 480));
    const CairoContext context(cairo_create(extras.get()));
    cairo_t* cr = context.get();
    SetColor(cr, kSheetBackground);
    cairo_paint(cr);
    // Entry 10 is the 16 x 16 close picture, 256 pixels across here.
    Blit(cr, DecodeJpeg(streams.jpegs[10]), 10, 10, 16);
    const RgbImage menu = DecodeBmp24(streams.menuBmp);
    Blit(cr, menu, 290, 10, 8);
    Blit(cr, HalveOverMenu(menu), 560, 10, 8);
    const std::vector<RgbaImage> icons = DecodeIcon(streams.icon);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Three groups (4-, 8-, 32-bit) side by side, sizes 48, 32, 16 in each.
        const double x = 10 + static_cast<double>(i / 3) * 620 + static_cast<double>(i % 3) * 210;
        const double y = 280;
        Blit(cr, icons[i], x, y, 4);
    }
    WritePng(extras.get(), directory + "/extras.png");
}

void WritePreviewSheet(const PictureStreams& streams, const FontFile& timeFont,
                       const std::string& path, const std::string& reducedPath) {
    // A cell is one 512 tile plus a 24-pixel gap; a skin row holds a 40 label band, the tile, 16
    // gap, the actual-size copy and 24 gap: 720 in all.
    constexpr int kCell = 4 * 128 + 24;
    constexpr int kMargin = 24;
    constexpr int kSkinRowHeight = 40 + 512 + 16 + 128 + 24;
    // Sheet size: 48 + 5 x 536 = 2728 wide, 24 + 1440 + 300 = 1764 high.
    constexpr int kWidth = kMargin * 2 + 5 * kCell;
    constexpr int kHeight = kMargin + 2 * kSkinRowHeight + 300;
    const CairoSurface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    const CairoContext context(cairo_create(sheet.get()));
    cairo_t* cr = context.get();
    SetColor(cr, kSheetBackground);
    cairo_paint(cr);
    CairoFont labelFont(ResolveBoldFamily("Liberation Sans", false));

    for (int skin = 1; skin <= 10; ++skin) {
        // Skins 1 to 5 fill the first row and 6 to 10 the second; skin 7 lands at x = 560, y =
        // 744.
        const double x = kMargin + ((skin - 1) % 5) * kCell;
        const double y = kMargin + ((skin - 1) / 5) * kSkinRowHeight;
        const TSkin& row = Skins[static_cast<std::size_t>(skin - 1)];
        Label(cr, labelFont, x, y + 26, 22,
              "F" + std::to_string(skin) + "  " + std::string(row.Caption));
        const RgbImage composed = ComposeSkin(streams, skin, timeFont);
        Blit(cr, composed, x, y + 40, 4);
        // The actual-size copy goes below the magnified tile.
        Blit(cr, composed, x, y + 40 + 512 + 16, 1);
    }

    double y = kMargin + 2 * kSkinRowHeight;
    double x = kMargin;
    Label(cr, labelFont, x, y + 22, 20, "Close");
    const RgbImage close = DecodeJpeg(streams.jpegs[10]);
    Blit(cr, close, x, y + 36, 1);
    Blit(cr, close, x + 32, y + 36, 8);
    // Moves past the 16-pixel close picture, its 128-pixel magnification and a 48 gap.
    x += 32 + 128 + 48;

    Label(cr, labelFont, x, y + 22, 20, "Menu picture, 32 x 32 and in a menu row");
    const RgbImage menu = DecodeBmp24(streams.menuBmp);
    Blit(cr, menu, x, y + 36, 1);
    Blit(cr, menu, x + 48, y + 36, 4);
    const RgbImage half = HalveOverMenu(menu);
    const double rowX = x + 48 + 128 + 32;
    cairo_rectangle(cr, rowX, y + 36, 200, 24);
    SetColor(cr, kMenuBackground);
    cairo_fill(cr);
    Blit(cr, half, rowX + 4, y + 40, 1);
    Label(cr, labelFont, rowX + 28, y + 54, 13, "Бистрий        F1");
    cairo_rectangle(cr, rowX, y + 72, 200, 96);
    SetColor(cr, kMenuBackground);
    cairo_fill(cr);
    // Five times magnified the halved glyph is 80 pixels, inside the 96-high panel with 4 above
    // and 12 below.
    Blit(cr, half, rowX + 16, y + 76, 5);
    x = rowX + 200 + 48;

    Label(cr, labelFont, x, y + 22, 20,
          "Icon: 4-bit, 8-bit, 32-bit at 48, 32, 16, on light and dark");
    const std::vector<RgbaImage> icons = DecodeIcon(streams.icon);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // i % 3 selects the size slot, 64 apart, and i / 3 the bit-depth group, 210 apart; i = 5
        // goes to x + 128 + 210.
        const double ix = x + (i % 3) * 64 + (i / 3) * 210;
        // Every icon appears twice, over white and then 56 pixels lower over dark grey.
        for (int dark = 0; dark < 2; ++dark) {
            cairo_rectangle(cr, ix, y + 36 + dark * 56, 56, 56);
            SetColor(cr, dark ? 0x2B3038 : 0xFFFFFF);
            cairo_fill(cr);
            Blit(cr, icons[i], ix + 4, y + 40 + dark * 56, 1);
        }
    }
    // Needs at least nine decoded images. Entries 6 to 8 at double size are 96, 64 and 32 wide,
    // hence offsets 0, 104 and 176 with 8-pixel gaps; entries 0 and 3 then follow at 220 and 324.
    Blit(cr, icons[6], x, y + 160, 2);
    Blit(cr, icons[7], x + 104, y + 160, 2);
    Blit(cr, icons[8], x + 176, y + 160, 2);
    Blit(cr, icons[0], x + 220, y + 160, 2);
    Blit(cr, icons[3], x + 324, y + 160, 2);

    // The drawing is flushed before the surface is written and then used as a source.
    cairo_surface_flush(sheet.get());
    WritePng(sheet.get(), path);
    // An empty reducedPath skips the copy; otherwise it is 1364 x 882, and GOOD filtering blends
    // pixels as it shrinks.
    if (!reducedPath.empty()) {
        const CairoSurface reduced(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth / 2, kHeight / 2));
        {
            const CairoContext rc(cairo_create(reduced.get()));
            cairo_scale(rc.get(), 0.5, 0.5);
            cairo_set_source_surface(rc.get(), sheet.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(rc.get()), CAIRO_FILTER_GOOD);
            cairo_paint(rc.get());
        }
        WritePng(reduced.get(), reducedPath);
    }
}

}  // namespace teklo::artgen
