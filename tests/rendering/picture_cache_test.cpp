#include <gtest/gtest.h>

#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "tests/rendering/rendered_window.h"
#include "ui/jpeg_graphic.h"

namespace teklo::testing {
namespace {

int DecodeCount(const ui::TImage* image) {
    return dynamic_cast<const ui::TJpegGraphic&>(*image->Picture()).Jpeg().DecodeCount();
}

// The pictures' pixels live only in the server's copies: drawn again they
// are not decoded again, and when the copies are gone the next draw
// decodes them anew and shows the same pixels.
TEST(PictureCache, APictureIsDecodedAgainOnlyWhenItsServerCopyIsGone) {
    RenderedWindow window(24);
    app::TForm1& form = window.Form();
    const art::RgbImage first = window.Capture();
    const std::vector<const ui::TImage*> shown{form.Image(1), form.Image11()};
    for (const ui::TImage* image : shown) {
        EXPECT_EQ(DecodeCount(image), 1);
    }
    EXPECT_EQ(DecodeCount(form.Image(2)), 0) << "a hidden skin was decoded";

    form.Invalidate();
    EXPECT_EQ(window.Capture().pixels, first.pixels);
    for (const ui::TImage* image : shown) {
        EXPECT_EQ(DecodeCount(image), 1) << "decoded again although its copy was there";
    }

    window.Host().Context().pictures.Clear();
    form.Invalidate();
    EXPECT_EQ(window.Capture().pixels, first.pixels);
    for (const ui::TImage* image : shown) {
        EXPECT_EQ(DecodeCount(image), 2);
    }
}

}  // namespace
}  // namespace teklo::testing
