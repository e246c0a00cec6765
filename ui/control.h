#pragma once

#include <string>

#include "component.h"
#include "geometry.h"

namespace teklo::ui {

class TForm;

// What every control of a form has: a place in client pixels, visibility,
// an enabled switch, a tooltip and a click event. Changes only mark the
// affected rectangles on the form; the form is painted later, between
// events.
class TControl : public TComponent {
  public:
    TControl(TForm& parent, std::string name);

    TForm& Parent() const { return m_parent; }

    const TRect& BoundsRect() const { return m_bounds; }
    int Left() const { return m_bounds.Left; }
    int Top() const { return m_bounds.Top; }
    int Width() const { return m_bounds.Width(); }
    int Height() const { return m_bounds.Height(); }
    // A control that sizes itself keeps the asked left and top and takes
    // its own size instead of the asked one.
    void SetBoundsRect(const TRect& rect);
    void SetBounds(int left, int top, int width, int height) {
        SetBoundsRect(TRect::Bounds(left, top, width, height));
    }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    bool Visible() const { return m_visible; }
    // The same visibility again changes nothing; the check is inline, as
    // the form sets every control's visibility at each change of what it
    // shows.
    void SetVisible(bool visible) {
        if (m_visible != visible) {
            ChangeVisibility(visible);
        }
    }
    // A disabled control takes no mouse input; it looks the same.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    const std::string& Hint() const { return m_hint; }
    void SetHint(std::string hint) { m_hint = std::move(hint); }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }

    const TNotifyEvent& OnClick() const { return m_onClick; }
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }
    // Runs the click handler with this control as the sender; its errors
    // pass to the caller.
    void Click();

    // Scales the four edges by multiplier / divisor, each rounded as MulDiv.
    virtual void ChangeScale(int multiplier, int divisor);

  protected:
    // What showing or hiding the control changes, in client pixels: its
    // whole rectangle unless it paints less of it.
    virtual TRect ShownArea() const { return m_bounds; }
    // The bounds that asking for `requested` gives; self-sizing controls
    // replace the size.
    virtual TRect AdjustBounds(const TRect& requested) const { return requested; }

    // Marks the control's rectangle on the form while it is visible.
    void Invalidate() const;
    // Marks a part of it, in client pixels, while it is visible.
    void InvalidatePart(const TRect& part) const;
    // Fits the bounds to what the control shows now, marking nothing.
    void Refit() { m_bounds = AdjustBounds(m_bounds); }

    // For a change of what the control shows: marks the rectangle before
    // and after `change`, fitting the bounds again in between.
    template <typename Change>
    void ChangeAppearance(Change&& change) {
        Invalidate();
        change();
        Refit();
        Invalidate();
    }

  private:
    void ChangeVisibility(bool visible);

    TForm& m_parent;
    TRect m_bounds;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_showHint = false;
    std::string m_hint;
    TNotifyEvent m_onClick;
};

}  // namespace teklo::ui
