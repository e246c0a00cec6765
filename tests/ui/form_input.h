#pragma once

#include "ui/form.h"
#include "ui/input_event.h"

namespace teklo::ui::testing {

// Input as the window system hands it to a form: through its one door,
// Dispatch, in client pixels.
inline void Press(TForm& form, TMouseButton button, TPoint p) {
    form.Dispatch(
        InputEvent::Button(InputEvent::Kind::ButtonDown, button, p, form.ClientToScreen(p)));
}
inline void Release(TForm& form, TMouseButton button, TPoint p) {
    form.Dispatch(
        InputEvent::Button(InputEvent::Kind::ButtonUp, button, p, form.ClientToScreen(p)));
}
inline void Move(TForm& form, TPoint p) {
    form.Dispatch(InputEvent::Pointer(InputEvent::Kind::Motion, p, form.ClientToScreen(p)));
}
inline void Wheel(TForm& form, TPoint p) {
    form.Dispatch(InputEvent::Pointer(InputEvent::Kind::Wheel, p, form.ClientToScreen(p)));
}
inline void Leave(TForm& form, TPoint screen = {}) {
    form.Dispatch(InputEvent::Pointer(InputEvent::Kind::Leave, {}, screen));
}
// Keys reach a form only while its window is the active one.
inline void Activate(TForm& form) {
    form.Dispatch(InputEvent::Of(InputEvent::Kind::Activated));
}
inline void PressKey(TForm& form, TShortCut key) {
    form.Dispatch(InputEvent::Key(InputEvent::Kind::KeyDown, key));
}
inline void ReleaseKey(TForm& form, TShortCut key) {
    form.Dispatch(InputEvent::Key(InputEvent::Kind::KeyUp, key));
}

}  // namespace teklo::ui::testing
