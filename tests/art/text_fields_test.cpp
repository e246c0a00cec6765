#include "art/text_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "art/jpeg_markers.h"
#include "art/picture_streams.h"
#include "face/skin_table.h"

namespace teklo::art {
namespace {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The frame's size as the picture's start-of-frame segment gives it.
PictureSize SizeOf(int skin) {
    const auto layout = ReadJpegLayout(SkinPictureStream(skin));
    const auto* segments = std::get_if<JpegLayout>(&layout);
    if (segments == nullptr) {
        return {};
    }
    for (const JpegSegment& segment : segments->segments) {
        if (segment.marker >= 0xC0 && segment.marker <= 0xC2 && segment.payload.size() >= 5) {
            const auto& p = segment.payload;
            return {p[3] << 8 | p[4], p[1] << 8 | p[2]};
        }
    }
    return {};
}

// Each field lies on its own picture, is large enough to hold a line of
// digits, and holds the point where the skin puts the time's top-left
// corner: the fields and the skin table describe the same pictures.
TEST(SkinTextFields, LieOnTheirPicturesAroundWhereTheSkinPutsTheTime) {
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        SCOPED_TRACE("skin " + std::to_string(k));
        const TextField& field = kSkinTextFields[static_cast<std::size_t>(k - 1)];
        const PictureSize size = SizeOf(k);
        ASSERT_GT(size.width, 0);
        EXPECT_GE(field.left, 0);
        EXPECT_GE(field.top, 0);
        EXPECT_LE(field.right, size.width);
        EXPECT_LE(field.bottom, size.height);
        EXPECT_GE(field.Width(), 80);
        EXPECT_GE(field.Height(), 30);
        const TSkin& skin = SkinAt(k);
        EXPECT_GE(skin.TimeLeft, field.left);
        EXPECT_LT(skin.TimeLeft, field.right);
        EXPECT_GE(skin.TimeTop, field.top);
        EXPECT_LT(skin.TimeTop, field.bottom);
    }
}

}  // namespace
}  // namespace teklo::art
