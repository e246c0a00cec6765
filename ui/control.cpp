/*
 * Implements a control's bounds, visibility, click and scaling; each change only marks rectangles
 * on the parent form through InvalidateRect, and the form paints them later.
 */
#include "control.h"

#include "face/point_size.h"
#include "form.h"

namespace teklo::ui {

TControl::TControl(TForm& parent, std::string name)
    : TComponent(std::move(name)), m_parent(parent) {}

void TControl::SetBoundsRect(const TRect& rect) {
    const TRect adjusted = AdjustBounds(rect);
    if (adjusted == m_bounds) {
        return;
    }
    // Marks the old rectangle, then the new one, so both the vacated and the newly covered pixels
    // repaint.
    Invalidate();
    m_bounds = adjusted;
    Invalidate();
}

void TControl::ChangeVisibility(bool visible) {
    m_visible = visible;
    // Marked on the form directly, since Invalidate would mark nothing once the control is hidden.
    m_parent.InvalidateRect(ShownArea());
}

void TControl::Click() {
    if (m_onClick) {
        m_onClick(*this);
    }
}

void TControl::ChangeScale(int multiplier, int divisor) {
    SetBoundsRect({MulDiv(m_bounds.Left, multiplier, divisor),
                   MulDiv(m_bounds.Top, multiplier, divisor),
                   MulDiv(m_bounds.Right, multiplier, divisor),
                   MulDiv(m_bounds.Bottom, multiplier, divisor)});
}

void TControl::Invalidate() const {
    InvalidatePart(m_bounds);
}

void TControl::InvalidatePart(const TRect& part) const {
    if (m_visible) {
        m_parent.InvalidateRect(part);
    }
}

}  // namespace teklo::ui
