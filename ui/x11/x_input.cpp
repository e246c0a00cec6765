/*
 * Turns X pointer, crossing, focus and key events into the program's InputEvent values, keeping
 * pointer positions both relative to the event's window and on the screen; any other event type
 * gives no input. Wheel buttons give one Wheel event per step, only the first three buttons become
 * button presses, and focus changes caused by grabs or the pointer root are dropped.
 */
#include "ui/x11/x_input.h"

#include "ui/x11/key_meaning.h"

namespace teklo::ui::x11 {

namespace {

// Buttons 4 and 5 turn the wheel up and down, 6 and 7 sideways.
constexpr unsigned kLastWheelButton = 7;

// Only buttons 1 to 3 have a TMouseButton; any other number gives none.
std::optional<TMouseButton> ButtonOf(unsigned button) {
    switch (button) {
        case Button1:
            return TMouseButton::mbLeft;
        case Button2:
            return TMouseButton::mbMiddle;
        case Button3:
            return TMouseButton::mbRight;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<InputEvent> TranslateInput(Display* display, const XEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& b = event.xbutton;
            const TPoint point{b.x, b.y};
            const TPoint screen{b.x_root, b.y_root};
            // Button4 is 4, so buttons 4 through 7 are wheel steps.
            if (b.button >= Button4 && b.button <= kLastWheelButton) {
                // A wheel step, up and down or sideways, is a press and a
                // release; the press counts.
                if (event.type == ButtonRelease) {
                    // The release of a wheel step is dropped so that each step gives exactly one
                    // Wheel event.
                    return std::nullopt;
                }
                return InputEvent::Pointer(Kind::Wheel, point, screen);
            }
            const std::optional<TMouseButton> button = ButtonOf(b.button);
            if (!button) {
                return std::nullopt;  // back, forward and the buttons beyond
            }
            return InputEvent::Button(event.type == ButtonPress ? Kind::ButtonDown : Kind::ButtonUp,
                                      *button, point, screen);
        }
        case MotionNotify:
            return InputEvent::Pointer(Kind::Motion, {event.xmotion.x, event.xmotion.y},
                                       {event.xmotion.x_root, event.xmotion.y_root});
        case EnterNotify:
            return InputEvent::Pointer(Kind::Enter, {event.xcrossing.x, event.xcrossing.y},
                                       {event.xcrossing.x_root, event.xcrossing.y_root});
        case LeaveNotify:
            return InputEvent::Pointer(Kind::Leave, {event.xcrossing.x, event.xcrossing.y},
                                       {event.xcrossing.x_root, event.xcrossing.y_root});
        case FocusIn:
        case FocusOut:
            // Focus that moves for a grab or a pointer root is no change of
            // the active window.
            if (event.xfocus.mode != NotifyNormal && event.xfocus.mode != NotifyWhileGrabbed) {
                return std::nullopt;
            }
            return InputEvent::Of(event.type == FocusIn ? Kind::Activated : Kind::Deactivated);
        case KeyPress:
        case KeyRelease: {
            // ReadKey supplies the shortcut, the modifiers and the character together for both
            // press and release.
            const KeyMeaning key = ReadKey(display, event.xkey);
            return InputEvent::Key(event.type == KeyPress ? Kind::KeyDown : Kind::KeyUp,
                                   key.shortCut, key.modifiers, key.character);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace teklo::ui::x11
