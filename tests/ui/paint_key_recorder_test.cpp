#include "ui/paint_key_recorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/ui_fakes.h"
#include "ui/kept_copies.h"

namespace teklo::ui {
namespace {

using testing::FakePicture;

// The key of the drawing calls `draw` makes.
PaintKey Recorded(const std::function<void(Canvas&)>& draw) {
    PaintKey key;
    PaintKeyRecorder recorder(key);
    draw(recorder);
    return key;
}

// Every argument of every drawing call is in the key: a call that differs
// from another in any one of them records another key, and the same calls
// record the same key. The font's own colour plays no part: the colour
// drawn comes resolved.
TEST(PaintKeyRecorderTest, EveryArgumentOfEveryCallIsInTheKey) {
    FakePicture picture(16, 16);
    FakePicture other(16, 16);
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = 24;
    font.Bold = true;
    auto with = [&](auto change) {
        TFont changed = font;
        change(changed);
        return changed;
    };
    const TRect clip{1, 2, 30, 40};
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        bool sameKey;
    };
    auto text = [&](TPoint at, std::string_view utf8, const TFont& f, Rgb color, TRect c) {
        return [=](Canvas& canvas) { canvas.DrawText(at, utf8, f, color, c); };
    };
    const std::function<void(Canvas&)> base = [&](Canvas& canvas) {
        canvas.FillRect({0, 0, 10, 10}, {1, 2, 3});
        canvas.DrawPicture(picture, {4, 5}, clip);
        canvas.DrawText({6, 7}, "12:34", font, {9, 9, 9}, clip);
    };
    auto then = [&](std::function<void(Canvas&)> last) {
        return [&, last](Canvas& canvas) {
            canvas.FillRect({0, 0, 10, 10}, {1, 2, 3});
            canvas.DrawPicture(picture, {4, 5}, clip);
            last(canvas);
        };
    };
    const Case cases[] = {
        {"the same calls", base, true},
        {"the font's own colour",
         then(text({6, 7}, "12:34", with([](TFont& f) { f.Color = clRed; }), {9, 9, 9}, clip)),
         true},
        {"the fill's rectangle",
         [&](Canvas& canvas) {
             canvas.FillRect({0, 0, 10, 11}, {1, 2, 3});
             canvas.DrawPicture(picture, {4, 5}, clip);
             canvas.DrawText({6, 7}, "12:34", font, {9, 9, 9}, clip);
         },
         false},
        {"the fill's colour",
         [&](Canvas& canvas) {
             canvas.FillRect({0, 0, 10, 10}, {1, 2, 4});
             canvas.DrawPicture(picture, {4, 5}, clip);
             canvas.DrawText({6, 7}, "12:34", font, {9, 9, 9}, clip);
         },
         false},
        {"another picture",
         [&](Canvas& canvas) {
             canvas.FillRect({0, 0, 10, 10}, {1, 2, 3});
             canvas.DrawPicture(other, {4, 5}, clip);
             canvas.DrawText({6, 7}, "12:34", font, {9, 9, 9}, clip);
         },
         false},
        {"the picture's place",
         [&](Canvas& canvas) {
             canvas.FillRect({0, 0, 10, 10}, {1, 2, 3});
             canvas.DrawPicture(picture, {4, 6}, clip);
             canvas.DrawText({6, 7}, "12:34", font, {9, 9, 9}, clip);
         },
         false},
        {"the picture's clip",
         [&](Canvas& canvas) {
             canvas.FillRect({0, 0, 10, 10}, {1, 2, 3});
             canvas.DrawPicture(picture, {4, 5}, {1, 2, 30, 41});
             canvas.DrawText({6, 7}, "12:34", font, {9, 9, 9}, clip);
         },
         false},
        {"the text's place", then(text({7, 7}, "12:34", font, {9, 9, 9}, clip)), false},
        {"the text", then(text({6, 7}, "12:35", font, {9, 9, 9}, clip)), false},
        {"the font's name",
         then(text({6, 7}, "12:34", with([](TFont& f) { f.Name = "Arimo"; }), {9, 9, 9}, clip)),
         false},
        {"the font's height",
         then(text({6, 7}, "12:34", with([](TFont& f) { f.Height = 23; }), {9, 9, 9}, clip)),
         false},
        {"the font's weight",
         then(text({6, 7}, "12:34", with([](TFont& f) { f.Bold = false; }), {9, 9, 9}, clip)),
         false},
        {"the text's colour", then(text({6, 7}, "12:34", font, {9, 9, 8}, clip)), false},
        {"the text's clip", then(text({6, 7}, "12:34", font, {9, 9, 9}, {0, 2, 30, 40})), false},
        {"the calls in another order",
         [&](Canvas& canvas) {
             canvas.DrawPicture(picture, {4, 5}, clip);
             canvas.FillRect({0, 0, 10, 10}, {1, 2, 3});
             canvas.DrawText({6, 7}, "12:34", font, {9, 9, 9}, clip);
         },
         false},
        {"a call fewer", then([](Canvas&) {}), false},
    };
    const PaintKey expected = Recorded(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Recorded(c.draw) == expected, c.sameKey);
    }
}

// Recording a picture's draw neither decodes it nor fails, whatever its
// decode would give.
TEST(PaintKeyRecorderTest, APictureIsNamedNotDrawn) {
    FakePicture broken(16, 16, "JPEG error #60");
    PaintKey key;
    PaintKeyRecorder recorder(key);
    EXPECT_EQ(recorder.DrawPicture(broken, {0, 0}, {0, 0, 16, 16}), std::nullopt);
    EXPECT_EQ(broken.decodeCalls, 0);
    EXPECT_TRUE(recorder.Keyed());
}

// Text that is not well-formed UTF-8 makes no key: how it draws is the
// surface's own. Characters of every length are keyed.
TEST(PaintKeyRecorderTest, TextThatIsNotWellFormedMakesNoKey) {
    struct Case {
        const char* name;
        const char* text;
        bool keyed;
    };
    const Case cases[] = {
        {"digits", "12:34:56", true},
        {"two bytes each", "Меню", true},
        {"three bytes", "✓中", true},
        {"four bytes", "\xf0\x9d\x84\x9e", true},
        {"the last character of each length", "\xdf\xbf\xef\xbf\xbd\xf4\x8f\xbf\xbf", true},
        {"a stray byte", "12:\xff", false},
        {"a sequence cut short", "\xd0", false},
        {"three bytes cut short", "\xe2\x9c", false},
        {"an overlong form of two bytes", "\xc0\xaf", false},
        {"an overlong form of three bytes", "\xe0\x80\xaf", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a lone continuation byte", "a\x80", false},
        {"a lead without its continuation",
         "\xd0"
         "a",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintKey key;
        PaintKeyRecorder recorder(key);
        recorder.DrawText({0, 0}, "Ломбіс", TFont{}, {}, {0, 0, 9, 9});
        ASSERT_TRUE(recorder.Keyed());
        recorder.DrawText({0, 0}, c.text, TFont{}, {}, {0, 0, 9, 9});
        EXPECT_EQ(recorder.Keyed(), c.keyed);
    }
}

// A white picture of 8 x 8 pixels.
class WhitePicture final : public TPicture {
  public:
    int Width() const override { return 8; }
    int Height() const override { return 8; }
    Decoded Decode() override { return {art::WhiteImage(8, 8, art::PixelFormat::Bgrx), {}}; }
};

// Storage for one picture at a time, so each picture made stands at the
// address of the one before.
class PictureSlot {
  public:
    PictureSlot() = default;
    PictureSlot(const PictureSlot&) = delete;
    PictureSlot& operator=(const PictureSlot&) = delete;
    ~PictureSlot() { Clear(); }

    WhitePicture& Make() {
        Clear();
        m_picture = std::construct_at(reinterpret_cast<WhitePicture*>(m_storage));
        return *m_picture;
    }
    void Clear() {
        if (m_picture != nullptr) {
            std::destroy_at(m_picture);
            m_picture = nullptr;
        }
    }
    WhitePicture& Picture() { return *m_picture; }

  private:
    alignas(WhitePicture) std::byte m_storage[sizeof(WhitePicture)];
    WhitePicture* m_picture = nullptr;
};

// A picture destroyed and another made in its place, at the same address:
// the keys read alike, but the copy kept for the first is never shown
// for the second, and goes.
TEST(PaintKeyRecorderTest, ACopyOfAPictureGoneIsNotTakenForOneAtItsAddress) {
    KeptCopies<int> kept({8, 1000, 1000});
    PictureSlot slot;
    auto keyOfPicture = [&] {
        return Recorded([&](Canvas& canvas) {
            canvas.DrawPicture(slot.Picture(), {0, 0}, {0, 0, 8, 8});
        });
    };
    slot.Make();
    const PaintKey first = keyOfPicture();
    kept.Keep(first, 64, 1);
    ASSERT_NE(kept.Find(keyOfPicture()), nullptr);

    slot.Make();
    const PaintKey second = keyOfPicture();
    ASSERT_EQ(second, first) << "the words name the same address";
    EXPECT_EQ(kept.Find(second), nullptr);
    EXPECT_EQ(kept.Count(), 0u);

    // The second picture's own copy is found while it lives.
    kept.Keep(second, 64, 2);
    const int* found = kept.Find(keyOfPicture());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, 2);
}

// More pictures in one area than a key notes the lifetimes of: the key is
// full and matches nothing.
TEST(PaintKeyRecorderTest, AKeyNamingMorePicturesThanItNotesIsFull) {
    std::vector<std::unique_ptr<FakePicture>> pictures;
    for (std::size_t i = 0; i <= PaintKey::kObjects; ++i) {
        pictures.push_back(std::make_unique<FakePicture>(4, 4));
    }
    const PaintKey key = Recorded([&](Canvas& canvas) {
        for (const auto& picture : pictures) {
            canvas.DrawPicture(*picture, {0, 0}, {0, 0, 4, 4});
        }
    });
    EXPECT_TRUE(key.Full());
    EXPECT_FALSE(key == key);
}

}  // namespace
}  // namespace teklo::ui
