#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "face/shortcut.h"

namespace teklo::ui::x11 {

// What a key press means to the program: the virtual-key code that
// shortcuts compare, taken from the key's Latin meaning whatever layout is
// active, and the character the active layout types with it.
struct KeyMeaning {
    std::uint8_t virtualKey = 0;  // 0 when the key has none
    TShortCut shortCut = 0;       // the virtual key with the held modifiers
    TShortCut modifiers = 0;      // scShift, scCtrl and scAlt as held
    char32_t character = 0;       // 0 when the key types none
    KeySym keysym = 0;            // as the active layout gives it
};

KeyMeaning ReadKey(Display* display, const XKeyEvent& event);

// The virtual-key code of a keysym with a Latin or a named meaning; 0 for
// any other.
std::uint8_t VirtualKeyOf(KeySym keysym);

}  // namespace teklo::ui::x11
