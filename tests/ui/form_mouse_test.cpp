/*
 * Checks how the form turns mouse presses, releases and keys into control clicks and menu
 * commands, on the layered test form of pictures and labels. The fixture gives three controls a
 * handler that appends the sender's name to `clicks`, so each test compares the names that fired,
 * in order. `LeftClick` always sends a press, a move and a release to the form, in that order. The
 * cases cover which control captures the pointer, hidden and disabled controls, other buttons, a
 * throwing handler whose message is shown prefixed with the title, `Close` on the main and on
 * another form, and popup-menu shortcuts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/form_input.h"
#include "tests/ui/ui_fakes.h"
#include "ui/form.h"
#include "ui/popup_menu.h"

namespace teklo::ui {
namespace {

// The layers with click counters on the full-size picture, the close
// picture and the small label.
class FormMouseTest : public ::testing::Test, protected testing::LayeredForm {
  protected:
    // The same counting handler goes on the full-size picture, the close picture and the small
    // label, so a test that replaces the close picture's handler stops counting that control.
    FormMouseTest() {
        for (TGraphicControl* control :
             {static_cast<TGraphicControl*>(&skin1), static_cast<TGraphicControl*>(&close),
              static_cast<TGraphicControl*>(&menu)}) {
            control->SetOnClick([this](TComponent& sender) { clicks.push_back(sender.Name()); });
        }
    }
    // The move comes before the release so that the form sees the pointer at the release point
    // first, as a real pointer would reach it.
    void LeftClick(TPoint down, TPoint up) {
        testing::Press(form, TMouseButton::mbLeft, down);
        testing::Move(form, up);
        testing::Release(form, TMouseButton::mbLeft, up);
    }
    std::vector<std::string> clicks;
};

// This point lies inside the close picture's rectangle {108, 2, 124, 18}, which sits on top of the
// full-size picture.
constexpr TPoint kOnClose{115, 9};
constexpr TPoint kOnSkin{60, 100};
constexpr TPoint kOnMenu{5, 5};

// One route through the form: where the button goes down, where it comes up, and the names
// expected in `clicks`.
struct ClickCase {
    const char* name;
    TPoint down;
    TPoint up;
    std::vector<std::string> clicks;
};

// A failing case is printed by its name only, not by its points.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class ClickRouteTest : public FormMouseTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRouteTest, AClickIsAPressAndAReleaseInsideTheSameControl) {
    const ClickCase& c = GetParam();
    LeftClick(c.down, c.up);
    EXPECT_EQ(clicks, c.clicks);
    // Whether or not a click happened, the release must leave no control holding the pointer.
    EXPECT_EQ(form.CaptureControl(), nullptr);
}

// Right and bottom edges lie outside a rectangle, so {123, 17} is the close picture's last pixel
// and x 124 is already past it. The small label counts a press anywhere in its rectangle, not only
// on its letters. The text label has no handler, and the strip at x 128 to 130 has no control.
INSTANTIATE_TEST_SUITE_P(
    Routes, ClickRouteTest,
    ::testing::Values(ClickCase{"OnTheClosePicture", kOnClose, {123, 17}, {"Image11"}},
                      ClickCase{"PressOnCloseReleaseOutside", kOnClose, kOnSkin, {}},
                      // The release lies inside the rectangle of the picture pressed on,
                      // though over the close picture above it: the one pressed on clicks.
                      ClickCase{"PressOutsideReleaseOnClose", kOnSkin, kOnClose, {"Image1"}},
                      ClickCase{"ReleaseJustPastTheRightEdge", kOnClose, {124, 9}, {}},
                      ClickCase{"ReleaseOutsideTheWindow", kOnClose, {115, -3}, {}},
                      ClickCase{
                          "OnTheSmallLabelAwayFromItsLetters", {22, 14}, {22, 14}, {"Label2"}},
                      ClickCase{"OnTheTextLabelNothingActs", {20, 40}, {20, 40}, {}},
                      ClickCase{"OnTheStripBesideThePictures", {129, 60}, {129, 60}, {}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// Only the left press takes the pointer. A right press and release in between leave the close
// picture holding it, even while the pointer is away.
TEST_F(FormMouseTest, TheControlPressedOnKeepsTheMouseUntilTheButtonIsUp) {
    testing::Press(form, TMouseButton::mbLeft, kOnClose);
    EXPECT_EQ(form.CaptureControl(), &close);
    testing::Move(form, kOnSkin);
    testing::Press(form, TMouseButton::mbRight, kOnSkin);
    EXPECT_EQ(form.CaptureControl(), &close);
    testing::Release(form, TMouseButton::mbRight, kOnSkin);
    EXPECT_EQ(form.CaptureControl(), &close);
    // Back inside before the release: a click.
    testing::Release(form, TMouseButton::mbLeft, kOnClose);
    EXPECT_EQ(form.CaptureControl(), nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Image11"}));
}

// Hit testing skips an invisible control and gives the point to the picture beneath.
TEST_F(FormMouseTest, AHiddenLabelTakesNoClickAndThePictureBeneathGetsIt) {
    menu.SetVisible(false);
    LeftClick(kOnMenu, kOnMenu);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Image1"}));
}

// The blinking hint may hide between press and release: the press still
// holds the mouse, and a release inside its rectangle is its click.
TEST_F(FormMouseTest, ALabelHiddenWhileTheButtonIsDownStillGetsItsClick) {
    testing::Press(form, TMouseButton::mbLeft, kOnMenu);
    menu.SetVisible(false);
    testing::Release(form, TMouseButton::mbLeft, kOnMenu);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Label2"}));
    // Released outside it, there is no click, on it or beneath.
    menu.SetVisible(true);
    testing::Press(form, TMouseButton::mbLeft, kOnMenu);
    menu.SetVisible(false);
    testing::Release(form, TMouseButton::mbLeft, {60, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Label2"}));
}

// A disabled control on top passes the press to the picture under it.
TEST_F(FormMouseTest, ADisabledControlLetsTheMouseThrough) {
    close.SetEnabled(false);
    LeftClick(kOnClose, kOnClose);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Image1"}));
}

TEST_F(FormMouseTest, OtherButtonsDoNotClick) {
    // Neither button produces a click, and the loop checks both.
    for (const TMouseButton button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        testing::Press(form, button, kOnClose);
        testing::Release(form, button, kOnClose);
    }
    EXPECT_TRUE(clicks.empty());
}

// The handler's exception is caught and shown with the title in front. The pointer is still
// released, and the next click on another control goes through.
TEST_F(FormMouseTest, AHandlersErrorIsShownCaptionedWithTheTitleAndInputGoesOn) {
    close.SetOnClick([](TComponent&) { throw std::runtime_error("Not enough timers available"); });
    LeftClick(kOnClose, kOnClose);
    EXPECT_EQ(errors.shown,
              (std::vector<std::string>{"Teklo Годинник: Not enough timers available"}));
    EXPECT_EQ(form.CaptureControl(), nullptr);
    LeftClick(kOnMenu, kOnMenu);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Label2"}));
}

// On the main form `Close` only ends the application. The window itself stays visible.
TEST_F(FormMouseTest, CloseOnTheMainFormEndsTheApplicationAndKeepsTheWindow) {
    form.SetVisible(true);
    close.SetOnClick([this](TComponent&) { form.Close(); });
    EXPECT_EQ(app.MainForm(), &form);
    LeftClick(kOnClose, kOnClose);
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(form.Visible());
}

TEST_F(FormMouseTest, CloseOnAnotherFormOnlyHidesIt) {
    TForm second{app, metrics, colors, "Form2"};
    second.SetVisible(true);
    second.Close();
    EXPECT_FALSE(second.Visible());
    EXPECT_FALSE(app.Terminated());
    EXPECT_EQ(app.MainForm(), &form);
}

// A key is matched against the shortcuts of the form's popup menu. Before a menu is set, the code
// matches nothing, and `picked` shows that this press did not reach the item later. The code 65
// matches no item. The second item's exception is shown like a click handler's error.
TEST_F(FormMouseTest, KeysGoToThePopupMenusShortCutsWhoseErrorsAreReported) {
    testing::Activate(form);
    testing::PressKey(form, 114);  // no popup menu: nothing to take it
    TPopupMenu popup("PopupMenu1");
    std::vector<std::string> picked;
    TMenuItem& f3 = popup.Add("N31");
    f3.SetShortCut(114);
    f3.SetOnClick([&](TComponent& sender) { picked.push_back(sender.Name()); });
    TMenuItem& exit = popup.Add("N2");
    exit.SetShortCut(16472);
    exit.SetOnClick([](TComponent&) { throw std::runtime_error("failed"); });
    form.SetPopupMenu(&popup);
    testing::PressKey(form, 114);
    testing::PressKey(form, 65);
    testing::PressKey(form, 16472);
    EXPECT_EQ(picked, (std::vector<std::string>{"N31"}));
    EXPECT_EQ(errors.shown, (std::vector<std::string>{"Teklo Годинник: failed"}));
}

}  // namespace
}  // namespace teklo::ui
