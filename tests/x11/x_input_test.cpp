/*
 * Tests that TranslateInput turns raw X button and focus events into the program's InputEvent, or
 * into nothing for events that are not input. Each case builds an XEvent by hand with only the
 * relevant fields filled and passes no display. It then checks the kind, the coordinates and the
 * mouse button of the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

// After GoogleTest: Xlib defines None and Bool as macros.
#include "ui/x11/x_input.h"

namespace teklo::ui::x11 {
namespace {

using Kind = InputEvent::Kind;

// Window-relative and root coordinates get four different values, so a result that swaps point and
// screen fails.
XEvent ButtonEvent(int type, unsigned button) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.button = button;
    event.xbutton.x = 12;
    event.xbutton.y = 34;
    event.xbutton.x_root = 50;
    event.xbutton.y_root = 470;
    return event;
}

// Only the three main buttons press and release; every wheel step, up and
// down or sideways, is one wheel event; back and forward are no input.
TEST(TranslateInput, ButtonsByTheirMeaning) {
    struct Case {
        unsigned button;
        std::optional<Kind> press;
        std::optional<Kind> release;
        // Wheel and ignored rows leave this at its default; it is only compared when a ButtonDown
        // or ButtonUp comes back.
        TMouseButton as = TMouseButton::mbLeft;
    };
    const Case cases[] = {
        {1, Kind::ButtonDown, Kind::ButtonUp, TMouseButton::mbLeft},
        {2, Kind::ButtonDown, Kind::ButtonUp, TMouseButton::mbMiddle},
        {3, Kind::ButtonDown, Kind::ButtonUp, TMouseButton::mbRight},
        {4, Kind::Wheel, std::nullopt},
        {5, Kind::Wheel, std::nullopt},
        {6, Kind::Wheel, std::nullopt},
        {7, Kind::Wheel, std::nullopt},
        {8, std::nullopt, std::nullopt},
        {9, std::nullopt, std::nullopt},
        {12, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        const std::optional<InputEvent> press =
            TranslateInput(nullptr, ButtonEvent(ButtonPress, c.button));
        const std::optional<InputEvent> release =
            TranslateInput(nullptr, ButtonEvent(ButtonRelease, c.button));
        // Buttons 4 to 7 give a Wheel event only on press; their release must yield nothing, and
        // buttons 8 and up yield nothing either way.
        ASSERT_EQ(press.has_value(), c.press.has_value());
        ASSERT_EQ(release.has_value(), c.release.has_value());
        if (press) {
            EXPECT_EQ(press->kind, *c.press);
            EXPECT_EQ(press->point, (TPoint{12, 34}));
            EXPECT_EQ(press->screen, (TPoint{50, 470}));
            if (press->kind == Kind::ButtonDown) {
                EXPECT_EQ(press->button, c.as);
            }
        }
        if (release) {
            EXPECT_EQ(release->kind, *c.release);
            EXPECT_EQ(release->button, c.as);
        }
    }
}

// Focus that moves for a grab or to the pointer's window is no change of
// the active window.
TEST(TranslateInput, OnlyARealFocusChangeActivates) {
    struct Case {
        int type;
        int mode;
        std::optional<Kind> expected;
    };
    // NotifyWhileGrabbed is a real change made during a grab and activates, while NotifyGrab and
    // NotifyUngrab, focus moved by taking or dropping a grab, yield nothing.
    const Case cases[] = {
        {FocusIn, NotifyNormal, Kind::Activated},       {FocusOut, NotifyNormal, Kind::Deactivated},
        {FocusIn, NotifyWhileGrabbed, Kind::Activated}, {FocusOut, NotifyGrab, std::nullopt},
        {FocusIn, NotifyUngrab, std::nullopt},
    };
    for (const Case& c : cases) {
        XEvent event{};
        event.xfocus.type = c.type;
        event.xfocus.mode = c.mode;
        const std::optional<InputEvent> input = TranslateInput(nullptr, event);
        // Type and mode are printed as numbers, since the case has no name.
        ASSERT_EQ(input.has_value(), c.expected.has_value()) << c.type << " " << c.mode;
        if (input) {
            EXPECT_EQ(input->kind, *c.expected);
        }
    }
}

}  // namespace
}  // namespace teklo::ui::x11
