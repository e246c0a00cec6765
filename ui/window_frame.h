#pragma once

#include <cstdint>
#include <optional>

#include "canvas.h"
#include "geometry.h"
#include "input_event.h"

namespace teklo::ui {

class TForm;

// Which part of the framed window a point lies in.
enum class FramePart : std::uint8_t { Client, Caption, Border, Outside };

// What the window system is to do after input on the frame.
enum class FrameCommand : std::uint8_t { Nothing, BeginMove };

// The small caption bar and thin fixed frame the program draws around its
// main form, in window pixels: the window's top-left pixel is (0, 0) and
// the form's client area lies inside at ClientOffset(). The caption shows
// the form's caption in the caption colours that follow the form's focus,
// with neither icon nor buttons, every character whole: a caption wider
// than the bar has its characters drawn closer together. Sizes are given
// at 96 pixels per inch and scaled with the form's screen.
class TWindowFrame {
  public:
    explicit TWindowFrame(const TForm& form) : m_form(form) {}

    int BorderWidth() const;
    int CaptionHeight() const;
    TPoint ClientOffset() const { return {BorderWidth(), BorderWidth() + CaptionHeight()}; }
    TSize OuterSize() const;
    TRect CaptionRect() const;
    TRect ClientBounds() const;
    FramePart HitTest(TPoint p) const;

    // Paints the frame and the caption where they meet `area`; the client
    // area is left alone.
    void Paint(Canvas& canvas, const TRect& area) const;

    // Input that arrives on the frame or the caption, in window pixels.
    // The pointer over either ends a tooltip; a left press on the caption
    // starts moving the window. Nothing else does anything, a right click
    // included, and while a modal box is up input is ignored.
    FrameCommand Dispatch(const InputEvent& event) const;

    // Moving the window without the window manager's help: the window's
    // top-left corner follows the pointer from where it was pressed.
    void BeginDrag(TPoint pointerOnScreen, TPoint windowOnScreen);
    // Where the window goes for the pointer at `pointerOnScreen`; nothing
    // when no drag is under way.
    std::optional<TPoint> DragTo(TPoint pointerOnScreen) const;
    void EndDrag() { m_dragging = false; }
    bool Dragging() const { return m_dragging; }

  private:
    int AtScreen(int pixelsAt96) const;

    const TForm& m_form;
    bool m_dragging = false;
    TPoint m_dragPointer;
    TPoint m_dragWindow;
};

}  // namespace teklo::ui
