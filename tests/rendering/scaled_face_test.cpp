#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "art/pixel_resize.h"
#include "tests/rendering/rendered_window.h"

namespace teklo::testing {
namespace {

art::PixelImage ToPixels(const art::RgbImage& rgb) {
    art::PixelImage image = art::WhiteImage(rgb.width, rgb.height, art::PixelFormat::Rgbx);
    for (std::size_t i = 0; i < rgb.pixels.size(); ++i) {
        image.pixels[i * 4] = rgb.pixels[i].r;
        image.pixels[i * 4 + 1] = rgb.pixels[i].g;
        image.pixels[i * 4 + 2] = rgb.pixels[i].b;
    }
    return image;
}

// The mean difference per channel between a rendering and the 96 pixels
// per inch rendering resampled to its size.
double MeanDifference(const art::RgbImage& shot, const art::RgbImage& base) {
    const art::PixelImage scaled = art::ResizeImage(ToPixels(base), shot.width, shot.height);
    long long sum = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgb a = shot.At(x, y);
            const Rgb b = scaled.At(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    return static_cast<double>(sum) / (3.0 * shot.width * shot.height);
}

struct Resolution {
    int pixelsPerInch;
    int width, height;  // client pixels
};

class ScaledFace : public ::testing::TestWithParam<Resolution> {
  protected:
    static art::RgbImage Base(int skin) {
        static std::unique_ptr<RenderedWindow> base;
        if (!base) {
            base = std::make_unique<RenderedWindow>(24, 96);
        }
        base->Form().Face().ApplySkin(skin);
        return base->Capture();
    }
};

// At every resolution the client area shows the 96 pixels per inch face
// scaled as one: each skin's rendering lies close to the 96 rendering
// resampled to its size (measured: 3 to 6 per channel, the text drawn at
// its own size making most of it). A face whose pictures kept their own
// size in the corner differs by 45 to 100.
TEST_P(ScaledFace, EverySkinIsTheLayoutsFaceScaled) {
    RenderedWindow window(24, GetParam().pixelsPerInch);
    for (int skin = 1; skin <= 10; ++skin) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        window.Form().Face().ApplySkin(skin);
        const art::RgbImage shot = window.Capture();
        ASSERT_EQ(shot.width, GetParam().width);
        ASSERT_EQ(shot.height, GetParam().height);
        ASSERT_EQ(shot.pixels.size(), static_cast<std::size_t>(shot.width) * shot.height)
            << "the window could not be read back";
        EXPECT_LT(MeanDifference(shot, Base(skin)), 10.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScaledFace,
                         ::testing::Values(Resolution{120, 161, 158}, Resolution{144, 202, 197},
                                           Resolution{192, 262, 256}),
                         [](const ::testing::TestParamInfo<Resolution>& info) {
                             return std::to_string(info.param.pixelsPerInch) + "ppi";
                         });

}  // namespace
}  // namespace teklo::testing
