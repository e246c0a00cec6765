/*
 * Tests TClockFace as its observer sees it. A Look reads every getter at one moment, Differences
 * names the fields in which two Looks disagree, and RecordingObserver takes a Look at each
 * FaceChanged. The table-driven cases compare the fields that one ApplySkin or setter changed
 * against a list. They also check that the observer was told exactly once, and only after the face
 * held all its new values. Further tests pin the starting look, check that setters given the held
 * value stay silent, and check that a random run of skins always leaves exactly one picture
 * visible.
 */
#include "face/clock_face.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace teklo {
namespace {

// Everything a face shows, read at one moment.
struct Look {
    // Reads every getter, and SkinVisible for each index 1..kSkinCount into slot k-1, so that two
    // Looks taken around an operation can be compared as a whole.
    explicit Look(const TClockFace& face)
        : text(face.TimeText()),
          color(face.TimeColor()),
          size(face.TimeSize()),
          left(face.TimeLeft()),
          top(face.TimeTop()),
          hintVisible(face.HintVisible()),
          hintShowOn(face.HintShowOn()),
          hintArmOn(face.HintArmOn()) {
        for (SkinIndex k = 1; k <= kSkinCount; ++k) {
            skinVisible[static_cast<std::size_t>(k - 1)] = face.SkinVisible(k);
        }
    }
    // The defaulted comparison takes in every member: the skin array, the text, the colour, the
    // three ints and the three hint switches.
    friend bool operator==(const Look&, const Look&) = default;

    std::array<bool, kSkinCount> skinVisible{};
    std::string text;
    TColor color;
    int size, left, top;
    bool hintVisible, hintShowOn, hintArmOn;
};

// The names of the fields in which two looks differ, pictures first.
std::vector<std::string> Differences(const Look& a, const Look& b) {
    std::vector<std::string> out;
    // Pictures come first, in index order, so a move from skin 4 to skin 2 lists SkinVisible2
    // before SkinVisible4 whichever way it went.
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (a.skinVisible[i] != b.skinVisible[i]) {
            out.push_back("SkinVisible" + std::to_string(k));
        }
    }
    // The order of this table is the order of the expected lists in the ApplyCase and
    // OperationCase rows; reordering it fails cases whose fields are all right.
    const std::pair<const char*, bool> fields[] = {
        {"TimeText", a.text != b.text},
        {"TimeColor", a.color != b.color},
        {"TimeSize", a.size != b.size},
        {"TimeLeft", a.left != b.left},
        {"TimeTop", a.top != b.top},
        {"HintVisible", a.hintVisible != b.hintVisible},
        {"HintShowOn", a.hintShowOn != b.hintShowOn},
        {"HintArmOn", a.hintArmOn != b.hintArmOn},
    };
    for (const auto& [name, differs] : fields) {
        if (differs) {
            out.push_back(name);
        }
    }
    return out;
}

// Keeps the face's look at each notice.
class RecordingObserver final : public FaceObserver {
  public:
    // face must point at the observed face before any change is made; each test sets it right
    // after constructing the face.
    void FaceChanged() override { seen.emplace_back(*face); }
    const TClockFace* face = nullptr;
    std::vector<Look> seen;
};

TEST(ClockFace, StartsInSkinOneWithTheHintArmed) {
    const TClockFace face;
    EXPECT_EQ(face.VisibleSkin(), 1);
    for (SkinIndex k = 2; k <= kSkinCount; ++k) {
        EXPECT_FALSE(face.SkinVisible(k)) << k;
    }
    // These must be skin 1's row values: ShownSkinAtStartOnlyDisarms below applies skin 1 to a
    // fresh face and expects only HintArmOn to change.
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
// lists the fields that the last ApplySkin changed; a change is told once.
struct ApplyCase {
    const char* name;
    bool blinking;                  // the show switch is on before the skins
    std::vector<SkinIndex> before;  // skins applied first
    SkinIndex skin;
    std::vector<std::string> changed;
};

// A failing case is printed by its name.
void PrintTo(const ApplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ApplySkinTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplySkinTest, ChangesOnlyWhatDiffersAndTellsItOnce) {
    const ApplyCase& c = GetParam();
    RecordingObserver observer;
    TClockFace face(&observer);
    observer.face = &face;
    // The show switch is set before the skins so they see it. In SkinKThen1RestoresTheStartLook
    // the pick of 9 already clears it, so the last pick of 1 lists no hint field.
    face.SetHintShowOn(c.blinking);
    for (SkinIndex k : c.before) {
        face.ApplySkin(k);
    }
    const Look before(face);
    // Drops the notices from the setup, so only those of the last ApplySkin are counted.
    observer.seen.clear();
    face.ApplySkin(c.skin);
    EXPECT_EQ(Differences(before, Look(face)), c.changed);
    // An ApplySkin that changes nothing must send no notice at all, as with skin 5 applied twice.
    if (c.changed.empty()) {
        EXPECT_TRUE(observer.seen.empty());
    } else {
        ASSERT_EQ(observer.seen.size(), 1u);
        // The single notice must carry the final look, so a notice sent between two field writes
        // fails here.
        EXPECT_EQ(observer.seen.front(), Look(face)) << "told before all fields were changed";
    }

    // Whatever state came before, the face ends with the picked skin's row values and with both
    // hint switches off.
    const TSkin& row = SkinAt(c.skin);
    EXPECT_EQ(face.VisibleSkin(), c.skin);
    EXPECT_EQ(face.TimeColor(), row.TimeColor);
    EXPECT_EQ(face.TimeSize(), row.TimeSize);
    EXPECT_EQ(face.TimeLeft(), row.TimeLeft);
    EXPECT_EQ(face.TimeTop(), row.TimeTop);
    EXPECT_FALSE(face.HintShowOn());
    EXPECT_FALSE(face.HintArmOn());
}

// Together with the row checks above, these lists pin the skin table. Skins 7 and 8 share size and
// place, and differ in colour. Skins 3 and 6 share colour, size and left, and differ in top.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ApplySkinTest,
    ::testing::Values(
        ApplyCase{"ShownSkinAtStartOnlyDisarms", false, {}, 1, {"HintArmOn"}},
        ApplyCase{
            "ShownSkinWhileBlinkingStopsBothSwitches", true, {}, 1, {"HintShowOn", "HintArmOn"}},
        ApplyCase{"FirstPickOfSkin3",
                  false,
                  {},
                  3,
                  {"SkinVisible1", "SkinVisible3", "TimeColor", "TimeSize", "TimeLeft", "TimeTop",
                   "HintArmOn"}},
        ApplyCase{"SameSkinTwiceChangesNothing", true, {5}, 5, {}},
        ApplyCase{"Skin7To8ChangesColourAndPictureOnly",
                  false,
                  {7},
                  8,
                  {"SkinVisible7", "SkinVisible8", "TimeColor"}},
        ApplyCase{"Skin3To6ChangesTopAndPictureOnly",
                  false,
                  {3},
                  6,
                  {"SkinVisible3", "SkinVisible6", "TimeTop"}},
        ApplyCase{"Skin4To2MovesAndResizes",
                  false,
                  {4},
                  2,
                  {"SkinVisible2", "SkinVisible4", "TimeColor", "TimeSize", "TimeLeft", "TimeTop"}},
        ApplyCase{
            "SkinKThen1RestoresTheStartLook",
            true,
            {9},
            1,
            {"SkinVisible1", "SkinVisible9", "TimeColor", "TimeSize", "TimeLeft", "TimeTop"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ApplySkin leaves the text and HintVisible as they were set, even after HintVisible has been
// turned off.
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

// Each row is one operation on a fresh face that changes something, with
// the fields it changes (SettersGivenTheHeldValueReportNothing has those
// that change nothing).
// A switch bound to a timer must see its new value at the moment it is
// told, or the timer would be set to the old one: the notice comes once,
// with the face as the operation leaves it.
struct OperationCase {
    const char* name;
    std::function<void(TClockFace&)> operation;
    std::vector<std::string> changed;
};

// A failing case is printed by its name.
void PrintTo(const OperationCase& c, std::ostream* out) {
    *out << c.name;
}

class FaceOperationTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(FaceOperationTest, TellsOnceWithTheNewValues) {
    const OperationCase& c = GetParam();
    RecordingObserver observer;
    TClockFace face(&observer);
    observer.face = &face;
    const Look before(face);
    // Each operation starts from a fresh face and changes something, so exactly one notice is
    // expected, and it must match the final look.
    c.operation(face);
    EXPECT_EQ(Differences(before, Look(face)), c.changed);
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen.front(), Look(face));
}

// SkinPick shows that a first pick also disarms the hint, while each setter changes only its own
// field.
INSTANTIATE_TEST_SUITE_P(
    Operations, FaceOperationTest,
    ::testing::Values(
        OperationCase{"NewText", [](TClockFace& f) { f.SetTimeText("9:05:03"); }, {"TimeText"}},
        OperationCase{"HideHint", [](TClockFace& f) { f.SetHintVisible(false); }, {"HintVisible"}},
        OperationCase{"ShowOn", [](TClockFace& f) { f.SetHintShowOn(true); }, {"HintShowOn"}},
        OperationCase{"ArmOff", [](TClockFace& f) { f.SetHintArmOn(false); }, {"HintArmOn"}},
        OperationCase{"SkinPick",
                      [](TClockFace& f) { f.ApplySkin(4); },
                      {"SkinVisible1", "SkinVisible4", "TimeColor", "TimeSize", "TimeLeft",
                       "TimeTop", "HintArmOn"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClockFace, SettersGivenTheHeldValueReportNothing) {
    RecordingObserver observer;
    TClockFace face(&observer);
    observer.face = &face;
    // These four calls repeat the fresh face's values and must stay silent. The repeated "0:00:00"
    // below shows that silence depends on the held value, not on the call.
    face.SetTimeText("Ломбіс");
    face.SetHintVisible(true);
    face.SetHintShowOn(false);
    face.SetHintArmOn(true);
    EXPECT_TRUE(observer.seen.empty());
    face.SetTimeText("0:00:00");
    face.SetTimeText("0:00:00");
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen.front().text, "0:00:00");
}

TEST(ClockFace, ExactlyOnePictureAfterAnySequence) {
    // The fixed seed makes the 500 picks the same on every run of one build, so a failure repeats
    // at the printed step.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<SkinIndex> pick(1, kSkinCount);
    TClockFace face;
    for (int step = 0; step < 500; ++step) {
        const SkinIndex k = pick(random);
        face.ApplySkin(k);
        int visible = 0;
        // Counts over every index rather than checking k alone, so a picture left visible from an
        // earlier pick fails the test.
        for (SkinIndex j = 1; j <= kSkinCount; ++j) {
            visible += face.SkinVisible(j) ? 1 : 0;
        }
        ASSERT_EQ(visible, 1) << "after step " << step;
        ASSERT_EQ(face.VisibleSkin(), k);
    }
}

}  // namespace
}  // namespace teklo
