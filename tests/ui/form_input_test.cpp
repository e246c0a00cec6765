/*
 * Drives a TForm only through Dispatch with InputEvents, as the window system would, and checks
 * where the input lands: keys count only while the form is active, nothing is taken while an error
 * box keeps the application modal, right releases and menu keys open the popup menu at screen
 * points, and pointer, wheel, leave and key events end tooltips and reach controls. FormInputRig
 * adds to testing::LayeredForm the skin menu as popup, a presenter that holds an opened menu until
 * the test closes it, and a record of whether a tooltip was up when a menu opened. Each
 * ContextMenuRequestTest case feeds one input sequence to a fresh rig and names the single screen
 * point a menu should open at, or none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/menu_fakes.h"
#include "tests/ui/ui_fakes.h"
#include "ui/form.h"
#include "ui/hint_manager.h"
#include "ui/menu_presenter.h"
#include "ui/popup_menu.h"
#include "ui/virtual_scheduler.h"

namespace teklo::ui {
namespace {

using Kind = InputEvent::Kind;

// The layers with the skin menu as the form's popup menu, on a window
// whose client area starts at 38, 436 on the screen, with tooltips.
struct FormInputRig : testing::LayeredForm {
    FormInputRig() {
        // This origin turns the client points used below into screen points: (60, 100) becomes
        // (98, 536) and (115, 9) becomes (153, 445).
        form.SetClientOrigin({38, 436});
        form.SetPopupMenu(&skins.menu);
        // Taken at the moment the menu opens, so a test can tell the tooltip was already gone by
        // then rather than closed afterwards.
        presenter.opened = [this] { tooltipUpAtOpening = hints.Showing(); };
        // The close control's click lands in the same list as menu picks, under the sender's name,
        // which is how a left click at 115, 9 shows as Image11.
        close.SetOnClick([this](TComponent& sender) { skins.clicked.push_back(sender.Name()); });
    }

    void Send(const InputEvent& event) { form.Dispatch(event); }
    void Activate() { Send(InputEvent::Of(Kind::Activated)); }
    void Press(TShortCut key, char32_t typed = 0) {
        // The shift state is taken from the key's own modifier bits, so Shift+F10 arrives with
        // Shift held; the release follows at once.
        Send(InputEvent::Key(Kind::KeyDown, key, key & (scShift | scCtrl | scAlt), typed));
        Send(InputEvent::Key(Kind::KeyUp, key, key & (scShift | scCtrl | scAlt)));
    }
    void Click(TMouseButton button, TPoint p) {
        const TPoint screen = form.ClientToScreen(p);
        Send(InputEvent::Button(Kind::ButtonDown, button, p, screen));
        Send(InputEvent::Button(Kind::ButtonUp, button, p, screen));
    }
    // Rests the pointer on the skin picture until its tooltip shows.
    void ShowTooltip() {
        Send(InputEvent::Pointer(Kind::Motion, {60, 100}, form.ClientToScreen({60, 100})));
        // Advancing the virtual clock by exactly HintPause brings the tooltip up; the assertion
        // stops the test if it does not.
        scheduler.AdvanceBy(hintSettings.HintPause);
        ASSERT_TRUE(hints.Showing());
    }

    // Where each menu opened; what the tooltip was doing at the last one.
    std::vector<TPoint> OpenedAt() const {
        std::vector<TPoint> at;
        for (const auto& shown : presenter.shown) {
            at.push_back(shown.at);
        }
        return at;
    }

    testing::HeldPresenter presenter;
    testing::SkinMenu skins{&presenter};
    bool tooltipUpAtOpening = false;
};

// The rig is inherited protected, so test bodies call Send, Press and Click and reach form, skins
// and presenter directly.
class FormInputTest : public ::testing::Test, protected FormInputRig {};

TEST_F(FormInputTest, KeysCountOnlyWhileTheFormIsActive) {
    // Before activation F3 picks nothing; while active it picks N31; after Deactivated, F4 is
    // ignored, leaving N31 alone.
    Press(FunctionKey(3));
    EXPECT_TRUE(skins.clicked.empty());
    Activate();
    EXPECT_TRUE(form.Active());
    EXPECT_TRUE(hints.Active());
    Press(FunctionKey(3));
    Send(InputEvent::Of(Kind::Deactivated));
    EXPECT_FALSE(hints.Active());
    Press(FunctionKey(4));
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"N31"}));
}

TEST_F(FormInputTest, WhileAModalBoxIsUpInputIsIgnoredAndTakenAgainAfter) {
    Activate();
    // The box dispatches what arrives meanwhile, as the window system's
    // loop does while it is up.
    errors.staysOpen = true;
    app.ReportError("JPEG error #42");
    EXPECT_TRUE(app.Modal());
    // A key, a left click on the close control and a right click on the skin all arrive while the
    // box is up, and none picks or opens the menu.
    Press(FunctionKey(5));
    Click(TMouseButton::mbLeft, {115, 9});
    Click(TMouseButton::mbRight, {60, 100});
    EXPECT_TRUE(skins.clicked.empty());
    EXPECT_TRUE(presenter.shown.empty());

    errors.Close();
    EXPECT_FALSE(app.Modal());
    // After Close the same key and left click are taken again, F5 picking N51 before the click
    // reaches Image11.
    Press(FunctionKey(5));
    Click(TMouseButton::mbLeft, {115, 9});
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"N51", "Image11"}));
}

struct ContextMenuCase {
    const char* name;
    std::function<void(FormInputRig&)> input;
    std::optional<TPoint> opensAt;  // screen pixels; nothing when no menu opens
};

void PrintTo(const ContextMenuCase& c, std::ostream* out) {
    *out << c.name;
}

class ContextMenuRequestTest : public ::testing::TestWithParam<ContextMenuCase> {};

// A fresh rig per case, activated first so that the key cases count.
TEST_P(ContextMenuRequestTest, OpensTheMenuOnlyOnARequest) {
    FormInputRig fixture;
    fixture.Activate();
    GetParam().input(fixture);
    if (GetParam().opensAt) {
        EXPECT_EQ(fixture.OpenedAt(), (std::vector<TPoint>{*GetParam().opensAt}));
    } else {
        EXPECT_TRUE(fixture.presenter.shown.empty());
    }
    // Opening a menu never picks by itself; the presenter holds it open, so clicked must stay
    // empty.
    EXPECT_TRUE(fixture.skins.clicked.empty());  // nothing picked
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ContextMenuRequestTest,
    ::testing::Values(ContextMenuCase{"RightClickOnTheSkinAtThePointer",
                                      [](FormInputRig& f) {
                                          // The menu opens at the pointer's screen point: 38 + 60
                                          // and 436 + 100.
                                          f.Click(TMouseButton::mbRight, {60, 100});
                                      },
                                      TPoint{98, 536}},
                      ContextMenuCase{"RightClickOnTheCloseAtThePointer",
                                      [](FormInputRig& f) {
                                          f.Click(TMouseButton::mbRight, {115, 9});
                                      },
                                      TPoint{153, 445}},
                      ContextMenuCase{"RightClickOnTheUncoveredStrip",
                                      [](FormInputRig& f) {
                                          // A point no control covers still opens the menu at the
                                          // pointer, 38 + 130 and 436 + 60.
                                          f.Click(TMouseButton::mbRight, {130, 60});
                                      },
                                      TPoint{168, 496}},
                      ContextMenuCase{"RightReleaseOutsideTheClientArea",
                                      [](FormInputRig& f) {
                                          // The release lies above the client area, so no menu
                                          // opens.
                                          f.Click(TMouseButton::mbRight, {60, -8});
                                      },
                                      std::nullopt},
                      ContextMenuCase{"LeftAndMiddleClicks",
                                      [](FormInputRig& f) {
                                          f.Click(TMouseButton::mbLeft, {60, 100});
                                          f.Click(TMouseButton::mbMiddle, {60, 100});
                                      },
                                      std::nullopt},
                      ContextMenuCase{"RightPressAlone",
                                      [](FormInputRig& f) {
                                          // Only the press is sent; with no release, no menu
                                          // opens.
                                          f.Send(InputEvent::Button(Kind::ButtonDown,
                                                                    TMouseButton::mbRight,
                                                                    {60, 100}, {98, 536}));
                                      },
                                      std::nullopt},
                      ContextMenuCase{"TheMenuKeyAtTheClientOrigin",
                                      [](FormInputRig& f) { f.Press(vk::Apps); }, TPoint{38, 436}},
                      ContextMenuCase{"ShiftF10AtTheClientOrigin",
                                      [](FormInputRig& f) { f.Press(FunctionKey(10) | scShift); },
                                      TPoint{38, 436}},
                      ContextMenuCase{"CtrlF10AndAltF10",
                                      [](FormInputRig& f) {
                                          // Only Shift with F10 requests the menu; Ctrl or Alt
                                          // with F10 opens nothing.
                                          f.Press(FunctionKey(10) | scCtrl);
                                          f.Press(FunctionKey(10) | scAlt);
                                      },
                                      std::nullopt},
                      ContextMenuCase{"NotWhenTheMenuDoesNotPopUpByItself",
                                      [](FormInputRig& f) {
                                          // With automatic popup off, neither the right click nor
                                          // the menu key opens the menu.
                                          f.skins.menu.SetAutoPopup(false);
                                          f.Click(TMouseButton::mbRight, {60, 100});
                                          f.Press(vk::Apps);
                                      },
                                      std::nullopt}),
    [](const ::testing::TestParamInfo<ContextMenuCase>& info) {
        // Each case name becomes the test's name, so names must stay valid identifiers.
        return std::string(info.param.name);
    });

TEST_F(FormInputTest, ShiftF10TakenByAShortCutClicksItsItemInstead) {
    Activate();
    // Once an item owns Shift+F10 as its shortcut, the key clicks that item, N101, and the menu
    // does not open.
    skins.Item(9).SetShortCut(FunctionKey(10) | scShift);
    Press(FunctionKey(10) | scShift);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"N101"}));
}

TEST_F(FormInputTest, OpeningTheMenuEndsTheTooltipAndThePickRunsAfter) {
    Activate();
    ShowTooltip();
    // The tooltip is up when the right click comes, yet is already down when the menu opens, and
    // nothing is picked while the menu is held.
    Click(TMouseButton::mbRight, {60, 100});
    EXPECT_FALSE(tooltipUpAtOpening);
    EXPECT_TRUE(skins.clicked.empty());
    // Closing with item 4 runs its pick, N51, only now, after the menu has closed.
    presenter.Close(4);
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"N51"}));

    ShowTooltip();
    Press(vk::Apps);
    EXPECT_FALSE(tooltipUpAtOpening);
    // Closing with no item picks nothing: two menus opened, one pick made.
    presenter.Close(std::nullopt);
    EXPECT_EQ(presenter.shown.size(), 2U);
    EXPECT_EQ(skins.clicked.size(), 1U);
}

TEST_F(FormInputTest, PointerInputReachesTheTooltipsAndTheControls) {
    Activate();
    // Entering at the close control's spot and waiting HintPause shows its tooltip.
    Send(InputEvent::Pointer(Kind::Enter, {115, 9}, form.ClientToScreen({115, 9})));
    scheduler.AdvanceBy(hintSettings.HintPause);
    EXPECT_EQ(tooltip.shown, (std::vector<std::string>{"Закрити"}));
    // Leaving, the wheel and the keys each end a tooltip at once.
    for (const InputEvent& end :
         {InputEvent::Of(Kind::Leave), InputEvent::Pointer(Kind::Wheel, {60, 100}, {98, 536}),
          InputEvent::Key(Kind::KeyUp, 'A')}) {
        // Each round first raises the skin's tooltip again, so every ending event is tested
        // against a tooltip that is showing.
        ShowTooltip();
        Send(end);
        EXPECT_FALSE(hints.Showing());
    }
    // After the tooltip rounds, a left click on the close control still reaches it.
    Click(TMouseButton::mbLeft, {115, 9});
    EXPECT_EQ(skins.clicked, (std::vector<std::string>{"Image11"}));
}

}  // namespace
}  // namespace teklo::ui
