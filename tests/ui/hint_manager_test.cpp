#include "ui/hint_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/form_input.h"
#include "tests/ui/ui_fakes.h"
#include "ui/virtual_scheduler.h"

namespace teklo::ui {
namespace {

using Log = std::vector<std::string>;

constexpr TPoint kOnSkin{60, 100};
constexpr TPoint kOnClose{115, 9};
constexpr TPoint kOnMenu{5, 5};
constexpr TPoint kOnTime{30, 40};
constexpr TPoint kOnStrip{129, 60};

// The layers on a window whose client area starts at 38, 436 on the
// screen, with the program active.
class HintManagerTest : public ::testing::Test, protected testing::LayeredForm {
  protected:
    HintManagerTest() {
        form.SetClientOrigin({38, 436});
        testing::Activate(form);
    }
    // Moves the pointer to `p` at the virtual moment `t`.
    void MoveAt(std::uint64_t t, TPoint p) {
        scheduler.AdvanceTo(t);
        testing::Move(form, p);
    }

    testing::RecordingHintWindow& window = tooltip;
};

const std::string kSkinAt60_100 = " show Програма має контекстне меню скінів at 98,536";
const std::string kCloseAt115_9 = " show Закрити at 153,445";

TEST_F(HintManagerTest, RestingHalfASecondShowsJustBelowThePointer) {
    MoveAt(0, kOnSkin);
    scheduler.AdvanceTo(499);
    EXPECT_TRUE(window.log.empty());
    scheduler.AdvanceTo(500);
    EXPECT_EQ(window.log, (Log{"500" + kSkinAt60_100}));
    EXPECT_TRUE(hints.Showing());
}

TEST_F(HintManagerTest, EachOwnerShowsItsOwnHint) {
    MoveAt(0, kOnClose);
    MoveAt(1000, kOnTime);  // no owner: ends the first tooltip
    MoveAt(1100, kOnMenu);
    scheduler.AdvanceTo(2000);
    EXPECT_EQ(window.log, (Log{"500" + kCloseAt115_9, "1000 hide",
                               "1600 show Контекстне меню скінів at 43,441"}));
}

TEST_F(HintManagerTest, EveryMoveBeforeThePauseStartsTheWaitAgain) {
    MoveAt(0, kOnSkin);
    MoveAt(300, {61, 100});
    MoveAt(799, kOnSkin);
    scheduler.AdvanceTo(1298);
    EXPECT_TRUE(window.log.empty());
    scheduler.AdvanceTo(1299);
    EXPECT_EQ(window.log, (Log{"1299" + kSkinAt60_100}));
}

TEST_F(HintManagerTest, HidesAfterTwoAndAHalfSecondsAndStaysAwayOnTheSameControl) {
    MoveAt(0, kOnSkin);
    MoveAt(1000, {70, 90});  // moving inside changes nothing
    MoveAt(2999, {80, 90});
    scheduler.AdvanceTo(3000);
    for (std::uint64_t t = 3100; t < 9000; t += 400) {
        MoveAt(t, {static_cast<int>(t % 100), 110});
    }
    scheduler.AdvanceTo(12000);
    EXPECT_EQ(window.log, (Log{"500" + kSkinAt60_100, "3000 hide"}));
}

TEST_F(HintManagerTest, StraightOnToAnotherOwnerShowsAtOnce) {
    MoveAt(0, kOnSkin);
    MoveAt(800, kOnClose);
    EXPECT_EQ(window.log, (Log{"500" + kSkinAt60_100, "800 hide", "800" + kCloseAt115_9}));
    // Its own hide time counts from its showing.
    scheduler.AdvanceTo(3300);
    EXPECT_EQ(window.log.back(), "3300 hide");
}

TEST_F(HintManagerTest, AfterHidingByTimeTheNextOwnerStillShowsAtOnce) {
    MoveAt(0, kOnSkin);
    MoveAt(4000, kOnClose);
    EXPECT_EQ(window.log, (Log{"500" + kSkinAt60_100, "3000 hide", "4000" + kCloseAt115_9}));
}

TEST_F(HintManagerTest, ThroughAPointWithoutAnOwnerTheNextWaitsAgain) {
    MoveAt(0, kOnSkin);
    MoveAt(800, kOnTime);
    MoveAt(900, kOnClose);
    scheduler.AdvanceTo(1399);
    EXPECT_EQ(window.log, (Log{"500" + kSkinAt60_100, "800 hide"}));
    scheduler.AdvanceTo(1400);
    EXPECT_EQ(window.log.back(), "1400" + kCloseAt115_9);
}

TEST_F(HintManagerTest, PointsWithoutAnOwnerNeverShow) {
    MoveAt(0, kOnTime);
    MoveAt(3000, kOnStrip);
    scheduler.AdvanceTo(9000);
    EXPECT_TRUE(window.log.empty());
}

TEST_F(HintManagerTest, ABackgroundProgramShowsNothingUntilActiveAndMovedAgain) {
    hints.SetActive(false);
    MoveAt(0, kOnSkin);
    scheduler.AdvanceTo(3000);
    EXPECT_TRUE(window.log.empty());
    hints.SetActive(true);
    scheduler.AdvanceTo(4000);
    EXPECT_TRUE(window.log.empty());
    MoveAt(4000, kOnSkin);
    scheduler.AdvanceTo(4500);
    EXPECT_EQ(window.log, (Log{"4500" + kSkinAt60_100}));
}

TEST_F(HintManagerTest, AWaitEndingOffItsOwnerShowsNothing) {
    MoveAt(0, kOnMenu);
    scheduler.AdvanceTo(200);
    menu.SetVisible(false);  // the picture beneath now owns the point
    scheduler.AdvanceTo(3000);
    EXPECT_TRUE(window.log.empty());
    MoveAt(3000, kOnMenu);
    scheduler.AdvanceTo(3500);
    EXPECT_EQ(window.log, (Log{"3500 show Програма має контекстне меню скінів at 43,441"}));
}

// With nothing to handle, the owner under a resting pointer is found anew:
// the hint label hiding beneath it hands the point to the picture, whose
// tooltip then waits its pause from that moment, as after a move.
TEST_F(HintManagerTest, AnOwnerChangingUnderTheRestingPointerIsFoundAnewWhenIdle) {
    MoveAt(0, kOnMenu);
    scheduler.AdvanceTo(200);
    hints.Idle();
    EXPECT_TRUE(window.log.empty());
    menu.SetVisible(false);
    hints.Idle();
    hints.Idle();  // the same owner again: the wait is not restarted
    scheduler.AdvanceTo(699);
    EXPECT_TRUE(window.log.empty());
    scheduler.AdvanceTo(700);
    EXPECT_EQ(window.log, (Log{"700 show Програма має контекстне меню скінів at 43,441"}));
    // A shown tooltip whose owner goes from under the pointer is ended, and
    // the new owner's follows after the short pause, which is none.
    menu.SetVisible(true);
    hints.Idle();
    EXPECT_EQ(window.log, (Log{"700 show Програма має контекстне меню скінів at 43,441", "700 hide",
                               "700 show Контекстне меню скінів at 43,441"}));
    // Once the pointer has left the windows, nothing comes back by itself.
    testing::Leave(form);
    menu.SetVisible(false);
    hints.Idle();
    scheduler.AdvanceTo(5000);
    EXPECT_EQ(window.log.size(), 4U);
    EXPECT_EQ(window.log.back(), "700 hide");
}

// The pointer that leaves the window onto the tooltip is still over the
// program's windows: the tooltip stays. Leaving anywhere else ends it.
TEST_F(HintManagerTest, LeavingOntoTheTooltipKeepsItUpAndLeavingElsewhereEndsIt) {
    window.bounds = TRect::Bounds(98, 514, 200, 20);
    MoveAt(0, kOnSkin);
    scheduler.AdvanceTo(500);
    ASSERT_TRUE(hints.Showing());
    testing::Leave(form, {150, 520});
    EXPECT_TRUE(hints.Showing());
    EXPECT_EQ(window.hidden, 0);
    testing::Leave(form, {150, 540});
    EXPECT_FALSE(hints.Showing());
    EXPECT_EQ(window.hidden, 1);
}

TEST_F(HintManagerTest, TheTextEndsAtTheFirstBar) {
    close.SetHint("Закрити|Закриває програму");
    MoveAt(0, kOnClose);
    scheduler.AdvanceTo(500);
    EXPECT_EQ(window.log, (Log{"500" + kCloseAt115_9}));
    EXPECT_EQ(ShortHint("a|b|c"), "a");
    EXPECT_EQ(ShortHint("|b"), "");
}

TEST_F(HintManagerTest, TooltipsOffForTheProgramShowNothing) {
    hintSettings.ShowHint = false;
    MoveAt(0, kOnSkin);
    scheduler.AdvanceTo(3000);
    EXPECT_TRUE(window.log.empty());
}

TEST_F(HintManagerTest, ThePausesAreReadFromTheSettings) {
    hintSettings.HintPause = 200;
    hintSettings.HintShortPause = 50;
    hintSettings.HintHidePause = 1000;
    MoveAt(0, kOnSkin);
    MoveAt(400, kOnClose);
    scheduler.AdvanceTo(2000);
    EXPECT_EQ(window.log,
              (Log{"200" + kSkinAt60_100, "400 hide", "450" + kCloseAt115_9, "1450 hide"}));
}

struct WithdrawalCase {
    const char* name;
    std::function<void(TForm&, THintManager&)> withdraw;
};

void PrintTo(const WithdrawalCase& c, std::ostream* out) {
    *out << c.name;
}

class HintWithdrawalTest : public HintManagerTest,
                           public ::testing::WithParamInterface<WithdrawalCase> {};

// Each cause ends a shown tooltip at once; back on the same control or on
// to another, the next tooltip waits the full pause.
TEST_P(HintWithdrawalTest, EndsTheTooltipAndTheNextWaitsTheFullPause) {
    MoveAt(0, kOnSkin);
    scheduler.AdvanceTo(1000);
    GetParam().withdraw(form, hints);
    hints.SetActive(true);
    EXPECT_EQ(window.log, (Log{"500" + kSkinAt60_100, "1000 hide"}));
    EXPECT_FALSE(hints.Showing());
    scheduler.AdvanceTo(5000);
    EXPECT_EQ(window.log.size(), 2u) << "came back without a move";

    MoveAt(5000, kOnSkin);
    scheduler.AdvanceTo(5500);
    EXPECT_EQ(window.log.back(), "5500" + kSkinAt60_100);
    scheduler.AdvanceTo(5600);
    GetParam().withdraw(form, hints);
    hints.SetActive(true);
    MoveAt(6000, kOnClose);
    scheduler.AdvanceTo(6499);
    EXPECT_EQ(window.log.back(), "5600 hide");
    scheduler.AdvanceTo(6500);
    EXPECT_EQ(window.log.back(), "6500" + kCloseAt115_9);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, HintWithdrawalTest,
    ::testing::Values(
        WithdrawalCase{"KeyPress", [](TForm& f, THintManager&) { testing::PressKey(f, 114); }},
        WithdrawalCase{"KeyRelease", [](TForm& f, THintManager&) { testing::ReleaseKey(f, 114); }},
        WithdrawalCase{
            "ButtonPress",
            [](TForm& f, THintManager&) { testing::Press(f, TMouseButton::mbRight, kOnSkin); }},
        WithdrawalCase{
            "ButtonRelease",
            [](TForm& f, THintManager&) { testing::Release(f, TMouseButton::mbLeft, kOnSkin); }},
        WithdrawalCase{"Wheel",
                       [](TForm& f, THintManager&) {
                           testing::Wheel(f, {60, 100});
                       }},
        WithdrawalCase{"MenuCommand",
                       [](TForm&, THintManager& h) { h.Withdraw(HintWithdrawal::MenuCommand); }},
        WithdrawalCase{"CaptionBarOrFrame",
                       [](TForm&, THintManager& h) { h.Withdraw(HintWithdrawal::NonClientArea); }},
        WithdrawalCase{"LeavingTheWindows", [](TForm& f, THintManager&) { testing::Leave(f); }},
        WithdrawalCase{"Deactivation", [](TForm&, THintManager& h) { h.SetActive(false); }}),
    [](const ::testing::TestParamInfo<WithdrawalCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(HintManagerTest, AFormThatGoesAwayIsForgotten) {
    {
        TForm other{app, metrics, colors, "Form2"};
        other.SetClientWidth(50);
        other.SetClientHeight(50);
        other.SetShowHint(true);
        other.SetHint("Form2");
        testing::Move(other, {10, 10});
    }
    scheduler.AdvanceTo(2000);
    EXPECT_TRUE(window.log.empty());
}

}  // namespace
}  // namespace teklo::ui
