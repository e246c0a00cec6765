#include "face/clock_face.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

namespace teklo {
namespace {

using F = FaceField;

class RecordingObserver final : public FaceObserver {
  public:
    void FaceChanged(FaceField field) override { changes.push_back(field); }
    std::vector<FaceField> changes;
};

TEST(ClockFace, StartsInSkinOneWithTheHintArmed) {
    const TClockFace face;
    EXPECT_EQ(face.VisibleSkin(), 1);
    for (SkinIndex k = 2; k <= kSkinCount; ++k) {
        EXPECT_FALSE(face.SkinVisible(k)) << k;
    }
    EXPECT_EQ(face.TimeText(), "Ломбіс");
    EXPECT_EQ(face.TimeColor(), clWindow);
    EXPECT_EQ(face.TimeSize(), 18);
    EXPECT_EQ(face.TimeLeft(), 14);
    EXPECT_EQ(face.TimeTop(), 32);
    EXPECT_TRUE(face.HintVisible());
    EXPECT_FALSE(face.HintShowOn());
    EXPECT_TRUE(face.HintArmOn());
}

// Each row brings a fresh face into a state, then applies one skin and
// lists the changes that the last ApplySkin reported, in order.
struct ApplyCase {
    const char* name;
    bool blinking;                  // the show switch is on before the skins
    std::vector<SkinIndex> before;  // skins applied first
    SkinIndex skin;
    std::vector<FaceField> reported;
};

// A failing case is printed by its name.
void PrintTo(const ApplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ApplySkinTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplySkinTest, ReportsOnlyRealChangesInStepOrder) {
    const ApplyCase& c = GetParam();
    RecordingObserver observer;
    TClockFace face(&observer);
    face.SetHintShowOn(c.blinking);
    for (SkinIndex k : c.before) {
        face.ApplySkin(k);
    }
    observer.changes.clear();
    face.ApplySkin(c.skin);
    EXPECT_EQ(observer.changes, c.reported);

    const TSkin& row = SkinAt(c.skin);
    EXPECT_EQ(face.VisibleSkin(), c.skin);
    EXPECT_EQ(face.TimeColor(), row.TimeColor);
    EXPECT_EQ(face.TimeSize(), row.TimeSize);
    EXPECT_EQ(face.TimeLeft(), row.TimeLeft);
    EXPECT_EQ(face.TimeTop(), row.TimeTop);
    EXPECT_FALSE(face.HintShowOn());
    EXPECT_FALSE(face.HintArmOn());
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ApplySkinTest,
    ::testing::Values(
        ApplyCase{"ShownSkinAtStartOnlyDisarms", false, {}, 1, {F::HintArmOn}},
        ApplyCase{
            "ShownSkinWhileBlinkingStopsBothSwitches", true, {}, 1, {F::HintShowOn, F::HintArmOn}},
        ApplyCase{"FirstPickOfSkin3",
                  false,
                  {},
                  3,
                  {F::HintArmOn, F::TimeColor, F::TimeSize, F::TimeTop, F::TimeLeft,
                   F::SkinVisible1, SkinVisibleField(3)}},
        ApplyCase{"SameSkinTwiceChangesNothing", true, {5}, 5, {}},
        ApplyCase{"Skin7To8ChangesColourAndPictureOnly",
                  false,
                  {7},
                  8,
                  {F::TimeColor, SkinVisibleField(7), SkinVisibleField(8)}},
        ApplyCase{"Skin3To6ChangesTopAndPictureOnly",
                  false,
                  {3},
                  6,
                  {F::TimeTop, SkinVisibleField(3), SkinVisibleField(6)}},
        ApplyCase{"Skin4To2MovesAndResizes",
                  false,
                  {4},
                  2,
                  {F::TimeColor, F::TimeSize, F::TimeTop, F::TimeLeft, SkinVisibleField(2),
                   SkinVisibleField(4)}},
        ApplyCase{"SkinKThen1RestoresTheStartLook",
                  true,
                  {9},
                  1,
                  {F::TimeColor, F::TimeSize, F::TimeTop, F::TimeLeft, F::SkinVisible1,
                   SkinVisibleField(9)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClockFace, ApplySkinKeepsTheTextAndTheHintsVisibility) {
    TClockFace face;
    face.SetTimeText("12:30:00");
    face.ApplySkin(4);
    EXPECT_EQ(face.TimeText(), "12:30:00");
    EXPECT_TRUE(face.HintVisible());
    face.SetHintVisible(false);
    face.ApplySkin(2);
    EXPECT_FALSE(face.HintVisible());
}

// A switch bound to a timer must see its new value at the moment it is
// told, or the timer would be set to the old one.
TEST(ClockFace, FieldHoldsItsNewValueWhenReported) {
    struct Checker final : FaceObserver {
        void FaceChanged(FaceField field) override {
            if (field == F::HintShowOn) {
                seen.push_back(face->HintShowOn());
            }
            if (field == F::TimeText) {
                texts.push_back(face->TimeText());
            }
        }
        TClockFace* face = nullptr;
        std::vector<bool> seen;
        std::vector<std::string> texts;
    } checker;
    TClockFace face(&checker);
    checker.face = &face;
    face.SetHintShowOn(true);
    face.SetTimeText("9:05:03");
    face.ApplySkin(3);
    EXPECT_EQ(checker.seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(checker.texts, (std::vector<std::string>{"9:05:03"}));
}

TEST(ClockFace, SettersGivenTheHeldValueReportNothing) {
    RecordingObserver observer;
    TClockFace face(&observer);
    face.SetTimeText("Ломбіс");
    face.SetHintVisible(true);
    face.SetHintShowOn(false);
    face.SetHintArmOn(true);
    EXPECT_TRUE(observer.changes.empty());
    face.SetTimeText("0:00:00");
    face.SetTimeText("0:00:00");
    EXPECT_EQ(observer.changes, (std::vector<FaceField>{F::TimeText}));
}

TEST(ClockFace, ExactlyOnePictureAfterAnySequence) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<SkinIndex> pick(1, kSkinCount);
    TClockFace face;
    for (int step = 0; step < 500; ++step) {
        const SkinIndex k = pick(random);
        face.ApplySkin(k);
        int visible = 0;
        for (SkinIndex j = 1; j <= kSkinCount; ++j) {
            visible += face.SkinVisible(j) ? 1 : 0;
        }
        ASSERT_EQ(visible, 1) << "after step " << step;
        ASSERT_EQ(face.VisibleSkin(), k);
    }
}

}  // namespace
}  // namespace teklo
