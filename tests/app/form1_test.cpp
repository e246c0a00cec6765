#include "app/form1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/form_input.h"
#include "tests/ui/menu_fakes.h"
#include "tests/ui/ui_fakes.h"
#include "ui/application.h"
#include "ui/virtual_scheduler.h"

namespace teklo::app {
namespace {

using ui::TRect;

class SteppingClock final : public WallClock {
  public:
    TimeOfDay Now() const override { return time; }
    TimeOfDay time{9, 5, 3};
};

// The main window built from its layout at 96 pixels per inch, its timers in
// virtual time.
class Form1Test : public ::testing::Test {
  protected:
    Form1Test() : scheduler(&application) {
        settings.Pattern = "hh:mm:ss";
        form = std::make_unique<TForm1>(
            application, menus, metrics, colors, scheduler, clock, [this] { return settings; },
            art::DecodeSettings{}, 96, 13);
        form->TakeInvalidRect();
    }

    std::vector<TRect> Marks() const { return form->InvalidRects(); }
    // What the "Меню" hint's showing or hiding marks: its ink (FakeMetrics:
    // one pixel in from the sides of its cells, two from the line's top and
    // bottom).
    TRect HintInk() const {
        const TRect box = form->Label2()->BoundsRect();
        return {box.Left + 1, box.Top + 2, box.Right - 1, box.Bottom - 2};
    }

    ui::testing::RecordingMessageBox box;
    ui::testing::HeldPresenter menus;
    ui::TApplication application{&box};
    ui::VirtualScheduler scheduler;
    ui::testing::FakeMetrics metrics;
    StandardSystemColors colors;
    SteppingClock clock;
    TTimeFormatSettings settings;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1Test, BuildsTheLayoutInCreationOrder) {
    std::vector<std::string> names;
    for (const auto& control : form->Controls()) {
        names.push_back(control->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Image1", "Image2", "Image3", "Image4", "Image5",
                                               "Image6", "Image7", "Image8", "Image9", "Image10",
                                               "Label1", "Image11", "Label2"}));
    EXPECT_EQ(form->Caption(), " .......................................");
    EXPECT_EQ(form->ClientRect(), (TRect{0, 0, 131, 128}));
    EXPECT_EQ(form->Left(), 37);
    EXPECT_EQ(form->Top(), 416);
    EXPECT_EQ(application.MainForm(), form.get());
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(form->Image(k)->Visible(), k == 1);
        EXPECT_EQ(form->Image(k)->Hint(), "Програма має контекстне меню скінів");
        EXPECT_TRUE(form->Image(k)->ShowHint());
    }
    EXPECT_EQ(form->Image11()->BoundsRect(), (TRect{108, 2, 124, 18}));
    EXPECT_EQ(form->Image11()->Hint(), "Закрити");
    EXPECT_EQ(form->Label1()->Caption(), "Ломбіс");
    EXPECT_FALSE(form->Label1()->ShowHint());
    EXPECT_EQ(form->Label1()->BoundsRect().TopLeft(), (ui::TPoint{14, 32}));
    EXPECT_EQ(form->Label1()->Font().Height, 24);
    EXPECT_EQ(form->Label2()->Caption(), "Меню");
    EXPECT_EQ(form->Label2()->Hint(), "Контекстне меню скінів");
    EXPECT_EQ(form->Label2()->Font().Color, clRed);
    EXPECT_TRUE(form->Label2()->Font().Bold);
    // Timer1, Timer2 and Timer4 run from the building on; Timer3 waits.
    EXPECT_TRUE(form->Timer(1).Running());
    EXPECT_TRUE(form->Timer(2).Running());
    EXPECT_FALSE(form->Timer(3).Running());
    EXPECT_TRUE(form->Timer(4).Running());
    EXPECT_EQ(form->Timer(4).Interval(), 500u);
}

// A clock tick marks the ink of the label's changed characters, nothing
// else; a tick with the same text marks nothing.
TEST_F(Form1Test, AClockTickMarksOnlyTheChangedCharacters) {
    scheduler.AdvanceTo(999);
    form->TakeInvalidRect();
    const TRect before = form->Label1()->BoundsRect();
    scheduler.AdvanceTo(1000);  // Timer1 and Timer2 tick; Timer4 too
    EXPECT_EQ(form->Label1()->Caption(), "09:05:03");
    const TRect after = form->Label1()->BoundsRect();
    // Every character changed: one mark within the old and new boxes.
    ASSERT_EQ(Marks().size(), 2u);
    EXPECT_TRUE(before.Union(after).Contains(Marks()[0]));
    EXPECT_EQ(Marks()[1], HintInk()) << "the hint hiding";

    form->TakeInvalidRect();
    scheduler.AdvanceTo(1500);  // the hint shows again
    form->TakeInvalidRect();
    scheduler.AdvanceTo(2000);  // same second read again: the text is unchanged
    EXPECT_EQ(Marks(), std::vector<TRect>{HintInk()});

    // One digit: its ink alone (FakeMetrics: one pixel in from its 13).
    form->TakeInvalidRect();
    clock.time = {9, 5, 4};
    scheduler.AdvanceTo(3000);
    const TRect lastDigit{14 + 7 * 13 + 1, 32 + 2, 14 + 8 * 13 - 1, 32 + 29 - 2};
    EXPECT_THAT(Marks(), ::testing::UnorderedElementsAre(lastDigit, HintInk()));
}

// A tick measures only the characters that the text before it did not
// hold; the whole text is not measured again.
TEST_F(Form1Test, ATickMeasuresOnlyTheCharactersTheTextBeforeLacked) {
    scheduler.AdvanceTo(1000);  // 09:05:03
    struct Step {
        int second;
        int measured;  // characters
    };
    const Step steps[] = {{4, 1}, {5, 0}, {6, 1}, {6, 0}, {7, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.second);
        const int advances = metrics.advanceCalls;
        const int extents = metrics.extentsCalls;
        clock.time = {9, 5, step.second};
        scheduler.AdvanceBy(1000);
        EXPECT_EQ(metrics.advanceCalls, advances);
        EXPECT_EQ(metrics.extentsCalls - extents, step.measured);
    }
    EXPECT_EQ(form->Label1()->Caption(), "09:05:07");
}

// A skin switch marks the old and the new picture (one rectangle, both lie
// at the origin) and the label's old and new boxes.
TEST_F(Form1Test, ASkinSwitchMarksOnePictureAndTheLabel) {
    const TRect before = form->Label1()->BoundsRect();
    form->Face().ApplySkin(4);
    const TRect after = form->Label1()->BoundsRect();
    EXPECT_EQ(after.TopLeft(), (ui::TPoint{9, 44}));
    EXPECT_EQ(form->Label1()->Font().Height, 27);
    EXPECT_EQ(form->Label1()->Font().Color, clBlue);
    EXPECT_TRUE(form->Image(4)->Visible());
    EXPECT_FALSE(form->Image(1)->Visible());
    std::vector<TRect> marks = Marks();
    EXPECT_NE(std::find(marks.begin(), marks.end(), TRect{0, 0, 128, 128}), marks.end());
    EXPECT_NE(std::find(marks.begin(), marks.end(), before), marks.end());
    EXPECT_NE(std::find(marks.begin(), marks.end(), after), marks.end());
    for (const TRect& mark : marks) {
        EXPECT_TRUE((TRect{0, 0, 128, 128}.Contains(mark))) << "nothing beyond the picture";
    }
    // The switches of the hint's timers follow the face.
    EXPECT_FALSE(form->Timer(3).Running());
    EXPECT_FALSE(form->Timer(4).Running());
}

TEST_F(Form1Test, TheHintBlinksOnItsScheduleUntilItIsClicked) {
    struct Step {
        std::uint64_t at;  // milliseconds
        bool visible;
    };
    const Step steps[] = {{0, true},    {999, true},   {1000, false}, {1499, false},
                          {1500, true}, {2000, false}, {2500, true}};
    for (const Step& s : steps) {
        scheduler.AdvanceTo(s.at);
        EXPECT_EQ(form->Label2()->Visible(), s.visible) << "at " << s.at << " ms";
    }
    // A click on the visible hint applies skin 1 and stops the blinking.
    ui::testing::Press(*form, ui::TMouseButton::mbLeft, {10, 8});
    ui::testing::Release(*form, ui::TMouseButton::mbLeft, {10, 8});
    EXPECT_FALSE(form->Face().HintArmOn());
    EXPECT_TRUE(form->Label2()->Visible()) << "until the next hide tick";
    scheduler.AdvanceTo(3000);
    EXPECT_FALSE(form->Label2()->Visible());
    scheduler.AdvanceTo(10000);
    EXPECT_FALSE(form->Label2()->Visible());
    // Hidden, the label takes no click: the picture beneath has none.
    form->Face().ApplySkin(5);
    ui::testing::Press(*form, ui::TMouseButton::mbLeft, {10, 8});
    ui::testing::Release(*form, ui::TMouseButton::mbLeft, {10, 8});
    EXPECT_TRUE(form->Image(5)->Visible());
}

// The window keeps its own copy of the time format: a changed format shows
// only after the word that the regional settings changed, from the next
// tick on.
TEST_F(Form1Test, ANewTimeFormatShowsFromTheTickAfterTheSettingsChanged) {
    scheduler.AdvanceTo(1000);
    EXPECT_EQ(form->Label1()->Caption(), "09:05:03");
    settings.Pattern = "h.mm.ss";
    clock.time = {9, 5, 4};
    scheduler.AdvanceTo(2000);
    EXPECT_EQ(form->Label1()->Caption(), "09:05:04") << "not read again yet";
    application.SettingsChanged();
    EXPECT_EQ(form->Label1()->Caption(), "09:05:04") << "shown at the next tick";
    clock.time = {9, 5, 5};
    scheduler.AdvanceTo(3000);
    EXPECT_EQ(form->Label1()->Caption(), "9.05.05");
}

// A text that would run past its skin's field at the skin's height is
// drawn at the largest height at which it ends inside, keeping its left
// edge and its vertical centre, down to two thirds of that height; a
// longer one puts its designator on a line of its own. 24-hour texts keep
// their skin's height. Skin 1's field is the black band, 5 to 123 and 30
// to 65.
TEST_F(Form1Test, ATimeTextTooWideForItsSkinIsDrawnSmallerDownToTwoThirds) {
    struct Case {
        const char* name;
        const char* pattern;
        int height;        // pixels; FakeMetrics: a bold character is height / 2 + 1 wide
        int top;           // client pixels
        int secondHeight;  // pixels; 0 for one line
    };
    const Case cases[] = {
        {"24 hours fit", "hh:mm:ss", 24, 32, 0},
        // 11 characters of 9 pixels end at 113 (of 10 at 124).
        {"12 hours shrink until they fit", "hh:mm:ss AMPM", 17, 35, 0},
        // Too long for one line even at 16: the digits as large as leaves
        // the band room below their ink and a gap of 2 (22 pixels at 17)
        // for the designator at the smallest height, whose ink starts 2
        // below its line's top (22 + 15 - 2 = 35 pixels), and the
        // designator there.
        {"a longer text takes two lines", "hh:mm:ss AMPM AMPM AMPM", 17, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Pattern = c.pattern;
        settings.AmText = "AM";
        settings.PmText = "PM";
        application.SettingsChanged();
        clock.time = {13, 0, static_cast<int>(&c - cases)};
        scheduler.AdvanceBy(1000);
        const TRect box = form->Label1()->BoundsRect();
        EXPECT_EQ(form->Label1()->Font().Height, c.height) << form->Label1()->Caption();
        EXPECT_EQ(box.Left, 14);
        EXPECT_EQ(box.Top, c.top);
        EXPECT_LE(box.Right, 123) << "ends inside the band";
        const auto& lines = form->Label1()->Lines();
        EXPECT_EQ(lines ? lines->secondHeight : 0, c.secondHeight);
    }
    // Back to a text that fits: the skin's height and place again.
    settings.Pattern = "hh:mm:ss";
    application.SettingsChanged();
    scheduler.AdvanceBy(1000);
    EXPECT_EQ(form->Label1()->Font().Height, 24);
    EXPECT_EQ(form->Label1()->Top(), 32);
    // Another skin's height and place are its own starting point.
    settings.Pattern = "hh:mm:ss AMPM";
    application.SettingsChanged();
    form->Face().ApplySkin(4);  // 27 pixels at left 9, top 44
    scheduler.AdvanceBy(1000);
    EXPECT_LT(form->Label1()->Font().Height, 27);
    EXPECT_GE(form->Label1()->Font().Height, 18);
    EXPECT_EQ(form->Label1()->Left(), 9);
    EXPECT_LE(form->Label1()->BoundsRect().Right, 131);
}

// Once a skin is picked the hint rests hidden: a clock tick that finds the
// text it shows already, with the hide tick beside it, changes nothing on
// the window, so it marks and measures nothing.
TEST_F(Form1Test, ATickWithTheSameTextMarksNothingOnceTheHintRests) {
    form->Face().ApplySkin(3);
    scheduler.AdvanceTo(1000);  // the time shows, the hint hides for good
    ASSERT_EQ(form->Label1()->Caption(), "09:05:03");
    ASSERT_FALSE(form->Label2()->Visible());
    form->TakeInvalidRect();
    const int advances = metrics.advanceCalls;
    const int extents = metrics.extentsCalls;
    for (const std::uint64_t at : {2000u, 3000u}) {
        scheduler.AdvanceTo(at);
        EXPECT_EQ(Marks(), std::vector<TRect>{}) << "at " << at << " ms";
    }
    EXPECT_EQ(metrics.advanceCalls, advances);
    EXPECT_EQ(metrics.extentsCalls, extents);
}

// FakeMetrics, with the character heights at which whole runs of text are
// measured, in order.
class HeightLog final : public ui::TextMetrics {
  public:
    int Advance(const ui::TFont& font, std::string_view run) const override {
        heights.push_back(font.Height);
        return m_fake.Advance(font, run);
    }
    int LineHeight(const ui::TFont& font) const override { return m_fake.LineHeight(font); }
    int AverageCharWidth(const ui::TFont& font) const override {
        return m_fake.AverageCharWidth(font);
    }
    ui::CharacterExtents Extents(const ui::TFont& font, char32_t c) const override {
        return m_fake.Extents(font, c);
    }

    mutable std::vector<int> heights;

  private:
    ui::testing::FakeMetrics m_fake;
};

// A text too wide for its skin is fitted by one search down from the
// skin's height. A skin pick that changes the text's size, left and top
// fits it once, measuring each height once at most; the hint's ticks fit
// nothing.
TEST(Form1Fitting, ASkinPickFitsTheTextOnceAndTheHintsTicksNotAtAll) {
    ui::TApplication application;
    ui::VirtualScheduler scheduler(&application);
    HeightLog metrics;
    StandardSystemColors colors;
    SteppingClock clock;
    clock.time = {13, 0, 0};
    const TTimeFormatSettings settings{"hh:mm:ss AMPM", ":", "AM", "PM"};
    ui::testing::HeldPresenter menus;
    TForm1 form(
        application, menus, metrics, colors, scheduler, clock, [&] { return settings; },
        art::DecodeSettings{}, 96, 13);
    scheduler.AdvanceTo(1000);  // "01:00:00 PM" at skin 1, the hint hidden
    ASSERT_LT(form.Label1()->Font().Height, 24) << "the text is drawn smaller";

    metrics.heights.clear();
    scheduler.AdvanceTo(1500);  // the show tick
    EXPECT_TRUE(form.Label2()->Visible());
    EXPECT_EQ(metrics.heights, std::vector<int>{}) << "the show tick measured text";

    form.Face().ApplySkin(4);  // 27 pixels at left 9, top 44
    ASSERT_FALSE(metrics.heights.empty());
    EXPECT_EQ(metrics.heights.front(), 27) << "the search starts at the skin's height";
    EXPECT_TRUE(std::is_sorted(metrics.heights.begin(), metrics.heights.end(), std::greater<>()) &&
                std::adjacent_find(metrics.heights.begin(), metrics.heights.end()) ==
                    metrics.heights.end())
        << "one search, each height once: " << ::testing::PrintToString(metrics.heights);
    EXPECT_EQ(metrics.heights.back(), form.Label1()->Font().Height) << "it ends where it fits";
    EXPECT_EQ(form.Label1()->Left(), 9);
    EXPECT_LE(form.Label1()->BoundsRect().Right, 131);
}

TEST_F(Form1Test, TheClosePictureEndsTheProgramOnlyOnAClickInsideIt) {
    ui::testing::Press(*form, ui::TMouseButton::mbLeft, {115, 9});
    ui::testing::Release(*form, ui::TMouseButton::mbLeft, {60, 90});
    EXPECT_FALSE(application.Terminated());
    ui::testing::Press(*form, ui::TMouseButton::mbLeft, {60, 90});
    ui::testing::Release(*form, ui::TMouseButton::mbLeft, {115, 9});
    EXPECT_FALSE(application.Terminated());
    ui::testing::Press(*form, ui::TMouseButton::mbLeft, {115, 9});
    ui::testing::Release(*form, ui::TMouseButton::mbLeft, {116, 10});
    EXPECT_TRUE(application.Terminated());
}

// The one error that can occur while the clock runs: the show timer refused
// at the arming tick. One error box, no blinking, the clock goes on.
TEST_F(Form1Test, ARefusedShowTimerIsReportedOnceAndTheClockGoesOn) {
    application.SetTitle("Teklo Годинник");
    scheduler.SetRefuseStarts(true);
    scheduler.AdvanceTo(500);
    EXPECT_EQ(box.shown, std::vector<std::string>{"Teklo Годинник: Not enough timers available"});
    EXPECT_TRUE(form->Face().HintShowOn());
    EXPECT_FALSE(form->Timer(3).Running());
    clock.time = {9, 5, 4};
    scheduler.AdvanceTo(5000);
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_FALSE(form->Label2()->Visible());
    EXPECT_EQ(form->Label1()->Caption(), "09:05:04");
}

TEST(Form1Building, FailsWhenATimerIsRefused) {
    ui::TApplication application;
    ui::VirtualScheduler scheduler(&application);
    scheduler.SetRefuseStarts(true);
    ui::testing::FakeMetrics metrics;
    StandardSystemColors colors;
    SteppingClock clock;
    TTimeFormatSettings settings;
    ui::testing::HeldPresenter menus;
    EXPECT_THROW(TForm1(
                     application, menus, metrics, colors, scheduler, clock,
                     [&] { return settings; }, art::DecodeSettings{}, 96, 13),
                 ui::EOutOfResources);
}

}  // namespace
}  // namespace teklo::app
