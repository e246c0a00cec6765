#pragma once

#include "canvas.h"
#include "control.h"

namespace teklo::ui {

// A control without a window of its own: its form paints it, in creation
// order, onto the form's surface.
class TGraphicControl : public TControl {
  public:
    using TControl::TControl;

    // Draws the control; `clip` lies within its rectangle and every
    // drawing call is clipped to it. Errors (a picture's first decode
    // failing) leave the draw and pass to the form.
    virtual void Paint(Canvas& canvas, const TRect& clip) = 0;

    // Whether the control covers every pixel of its rectangle, so the form
    // need not paint its background beneath it.
    virtual bool IsOpaque() const { return false; }
};

}  // namespace teklo::ui
