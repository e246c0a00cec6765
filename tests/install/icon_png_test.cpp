// The hicolor PNG icons written at build time: one per size of the icon
// group the program carries, each the same pixels the window's icon has.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "art/icon_reader.h"
#include "art/picture_streams.h"

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::vector<teklo::art::IconImage> CarriedImages() {
    auto icon = teklo::art::ReadIconImages(teklo::art::IconStream());
    return std::get<std::vector<teklo::art::IconImage>>(std::move(icon));
}

TEST(HicolorIcons, EachSizeHoldsTheCarriedImage) {
    const std::vector<teklo::art::IconImage> images = CarriedImages();
    ASSERT_EQ(images.size(), 3u);
    for (const teklo::art::IconImage& image : images) {
        const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        SCOPED_TRACE(size);
        const std::string path = std::string(TEKLO_ICON_THEME_DIR) + "/" + size + "/apps/teklo.png";
        const Surface png(cairo_image_surface_create_from_png(path.c_str()));
        ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS) << path;
        ASSERT_EQ(cairo_image_surface_get_width(png.get()), image.width);
        ASSERT_EQ(cairo_image_surface_get_height(png.get()), image.height);
        const unsigned char* data = cairo_image_surface_get_data(png.get());
        const int stride = cairo_image_surface_get_stride(png.get());
        int partlyCovered = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // cairo hands the PNG back premultiplied; PNG keeps colour
                // unpremultiplied, so one step of rounding either way.
                const std::uint32_t got = reinterpret_cast<const std::uint32_t*>(
                    data + static_cast<std::ptrdiff_t>(y) * stride)[x];
                const std::uint32_t want =
                    image.argb[static_cast<std::size_t>(y) * image.width + x];
                const std::uint32_t alpha = want >> 24;
                ASSERT_EQ(got >> 24, alpha) << "alpha at " << x << ", " << y;
                partlyCovered += alpha > 0 && alpha < 255;
                for (int shift : {16, 8, 0}) {
                    const int expected =
                        static_cast<int>((((want >> shift) & 0xFF) * alpha + 127) / 255);
                    const int actual = static_cast<int>((got >> shift) & 0xFF);
                    ASSERT_NEAR(actual, expected, 1)
                        << "channel " << shift << " at " << x << ", " << y;
                }
            }
        }
        // The round rim's edge is anti-aliased: without partly covered
        // pixels the comparison would not show whether alpha is kept.
        EXPECT_GT(partlyCovered, 0);
    }
}

}  // namespace
