#pragma once

#include <cstdint>

#include "face/shortcut.h"
#include "geometry.h"

namespace teklo::ui {

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// One piece of user input as the window system delivers it to a window of
// the program, in that window's pixels. The backend only translates its
// own events into these; every rule about what input does lives with the
// window that receives it.
struct InputEvent {
    enum class Kind : std::uint8_t {
        ButtonDown,   // `button` pressed at `point`
        ButtonUp,     // `button` released at `point`
        Motion,       // the pointer moved to `point`
        Wheel,        // the wheel turned one step at `point`
        KeyDown,      // a key pressed: `shortCut`, `character`, `modifiers`
        KeyUp,        // a key released
        Enter,        // the pointer came in at `point`
        Leave,        // the pointer left the window for `screen`
        Activated,    // the window became the active one
        Deactivated,  // the window stopped being the active one
    };

    Kind kind = Kind::Motion;
    TMouseButton button = TMouseButton::mbLeft;
    TPoint point;   // window pixels
    TPoint screen;  // the same point in screen pixels
    // The key's virtual-key code with the held modifiers, as shortcuts
    // compare it; 0 for a key without a code.
    TShortCut shortCut = 0;
    TShortCut modifiers = 0;  // scShift, scCtrl and scAlt as held, also for a key without a code
    char32_t character = 0;   // what the active layout types with the key; 0 for none

    std::uint8_t VirtualKey() const { return static_cast<std::uint8_t>(shortCut & 0xFF); }

    static InputEvent Button(Kind kind, TMouseButton button, TPoint point, TPoint screen) {
        InputEvent event;
        event.kind = kind;
        event.button = button;
        event.point = point;
        event.screen = screen;
        return event;
    }
    static InputEvent Pointer(Kind kind, TPoint point, TPoint screen) {
        InputEvent event;
        event.kind = kind;
        event.point = point;
        event.screen = screen;
        return event;
    }
    static InputEvent Key(Kind kind, TShortCut shortCut, TShortCut modifiers = 0,
                          char32_t character = 0) {
        InputEvent event;
        event.kind = kind;
        event.shortCut = shortCut;
        event.modifiers = modifiers;
        event.character = character;
        return event;
    }
    static InputEvent Of(Kind kind) {
        InputEvent event;
        event.kind = kind;
        return event;
    }
};

}  // namespace teklo::ui
