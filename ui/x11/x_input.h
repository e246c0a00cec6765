#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "ui/input_event.h"

namespace teklo::ui::x11 {

// The input that an X event carries, in the pixels of the window it came
// to; nothing for an event that is no input. The three main buttons press
// and release; the wheel buttons, up and down or sideways, are a wheel
// step each; other buttons (back, forward) are no input.
std::optional<InputEvent> TranslateInput(Display* display, const XEvent& event);

}  // namespace teklo::ui::x11
