#include "ui/kept_painter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/allocation_count.h"
#include "tests/ui/ui_fakes.h"
#include "ui/kept_copies.h"

namespace teklo::ui {
namespace {

// Kept copies as a window system keeps them, over the platform-free store;
// a copy here is just the number of the paint it came from.
struct FakeKept {
    FakeKept() { shown.reserve(64); }  // so the test's own record allocates nothing

    bool Admits(const TRect& area) const { return copies.Admits(Pixels(area)); }
    bool Show(const PaintKey& key, const TRect& area) {
        if (copies.Find(key) == nullptr) {
            return false;
        }
        shown.push_back(area);
        return true;
    }
    void Keep(const PaintKey& key, const TRect& area) { copies.Keep(key, Pixels(area), paints); }
    static std::int64_t Pixels(const TRect& area) {
        return static_cast<std::int64_t>(area.Width()) * area.Height();
    }

    KeptCopies<int> copies{{48, 64 * 1024, 8 * 1024}};
    std::vector<TRect> shown;
    int paints = 0;
};

// The clock's layers with kept copies: each call paints what is marked and
// returns the areas drawn (the ones shown from copies are in `kept.shown`).
struct KeptForm : testing::LayeredForm {
    std::vector<TRect> PaintMarked() {
        std::vector<TRect> drawn;
        kept.shown.clear();
        painter.PaintMarked(kept, [&](const TRect& area) {
            ++kept.paints;
            drawn.push_back(area);
            testing::RecordingCanvas canvas;
            return form.Paint(canvas, area);
        });
        return drawn;
    }

    FakeKept kept;
    KeptPainter painter{form};
};

TEST(KeptPainterTest, AnAreaShownBeforeIsCopiedAndNotDrawnAgain) {
    KeptForm f;
    f.time.SetCaption("12:34:56");
    f.PaintMarked();
    const TRect lastDigit = f.time.BoundsRect().Intersect(TRect::Bounds(14 + 7 * 13, 0, 13, 128));
    struct Step {
        const char* caption;
        bool hintShown;
        bool drawn;  // the last digit's area drawn, not copied
    };
    const Step steps[] = {
        {"12:34:57", true, true},   {"12:34:56", true, true},  // 6 -> 7 and 7 -> 6: new areas
        {"12:34:57", true, false},  {"12:34:56", true, false},
        {"12:34:57", false, false},  // the hint elsewhere plays no part
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        f.menu.SetVisible(step.hintShown);
        f.form.TakeInvalidRect();
        f.time.SetCaption(step.caption);
        const std::vector<TRect> drawn = f.PaintMarked();
        const std::vector<TRect>& areas = step.drawn ? drawn : f.kept.shown;
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_TRUE(lastDigit.Contains(areas[0]));
        EXPECT_EQ((step.drawn ? f.kept.shown : drawn).size(), 0u);
    }
}

TEST(KeptPainterTest, TheHintsBlinkShowsOneOfTwoCopies) {
    KeptForm f;
    f.PaintMarked();
    std::vector<bool> drawn;
    for (int blink = 0; blink < 6; ++blink) {
        f.menu.SetVisible(blink % 2 == 1);
        drawn.push_back(!f.PaintMarked().empty());
        EXPECT_EQ(f.kept.shown.size() + (drawn.back() ? 1 : 0), 1u);
    }
    EXPECT_EQ(drawn, (std::vector<bool>{true, true, false, false, false, false}));
}

TEST(KeptPainterTest, AnAreaDrawnInPartOrTooLargeIsNotKept) {
    KeptForm f;
    f.PaintMarked();
    auto broken = std::make_unique<testing::FakePicture>(16, 16, "JPEG error #60");
    f.close.SetPicture(std::move(broken));
    f.PaintMarked();  // the failed picture: drawn, reported, not kept
    EXPECT_EQ(f.errors.shown.size(), 1u);
    f.close.SetVisible(false);
    f.PaintMarked();
    f.close.SetVisible(true);
    EXPECT_EQ(f.PaintMarked().size(), 1u) << "the broken paint was not kept";
    f.close.SetVisible(false);
    f.PaintMarked();
    f.close.SetVisible(true);
    EXPECT_TRUE(f.PaintMarked().empty()) << "the whole paint after it was";

    // The whole window is larger than any kept area.
    for (int i = 0; i < 2; ++i) {
        f.form.Invalidate();
        EXPECT_EQ(f.PaintMarked(), std::vector<TRect>{f.form.ClientRect()});
    }
}

// A clock tick through the label, the marks, the keys and the kept copies,
// painting on a canvas that keeps nothing, allocates nothing once warm.
class NullCanvas final : public Canvas {
  public:
    void FillRect(const TRect&, Rgb) override { ++calls; }
    std::optional<std::string> DrawPicture(TPicture&, TPoint, const TRect&) override {
        ++calls;
        return std::nullopt;
    }
    void DrawText(TPoint, std::string_view, const TFont&, Rgb, const TRect&) override { ++calls; }
    int calls = 0;
};

TEST(KeptPainterTest, ATickAllocatesNothing) {
    std::unique_ptr<int> probe;
    ASSERT_EQ(testing::AllocationsIn([&probe] { probe = std::make_unique<int>(1); }), 1u)
        << "the counter sees allocations";
    KeptForm f;
    NullCanvas canvas;
    std::uint64_t drawn = 0;
    auto tick = [&](int second) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600 % 24, second / 60 % 60,
                      second % 60);
        f.time.SetCaption(text);
        f.menu.SetVisible(second % 2 == 0);
        f.kept.shown.clear();
        f.painter.PaintMarked(f.kept, [&](const TRect& area) {
            ++drawn;
            return f.form.Paint(canvas, area);
        });
    };
    int second = 0;
    for (; second < 120; ++second) {
        tick(second);
    }
    const std::uint64_t hitsBefore = f.kept.copies.Hits();
    const std::uint64_t drawnBefore = drawn;
    const std::size_t allocations = testing::AllocationsIn([&] {
        for (const int end = second + 3600; second < end; ++second) {
            tick(second);
        }
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(f.kept.copies.Hits() - hitsBefore, 3600u) << "digits and blinks shown from copies";
    EXPECT_GT(drawn - drawnBefore, 0u) << "minutes and hours not met before are drawn";
    EXPECT_GT(canvas.calls, 0);
}

}  // namespace
}  // namespace teklo::ui
