#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "font.h"
#include "geometry.h"
#include "input_event.h"

namespace teklo::ui {

class TextMetrics;

// The measures of the error box, in pixels.
inline constexpr int kDialogMargin = 12;        // around the text and below the button
inline constexpr int kDialogButtonWidth = 75;   // the OK button
inline constexpr int kDialogButtonHeight = 23;  // the OK button
inline constexpr int kDialogMinWidth = 180;     // the whole box, however short the message
// The box's face; the window system also fills a new box with it until
// the box is first painted.
inline constexpr Rgb kDialogFace{240, 240, 240};

// The error box's content: the message, one line of text for each of its
// lines, over an OK button centred at the bottom; how it looks and what
// closes it. Its points are box pixels (the box's top-left is 0, 0).
class TMessageDialog {
  public:
    // The metrics must outlive the dialog.
    TMessageDialog(std::string_view message, const TextMetrics& metrics, TFont font);

    TSize Size() const { return m_size; }
    TRect ButtonRect() const;

    // Return, Escape and Space close the box, and so does a left click
    // whose press and release are both on OK.
    void Handle(const InputEvent& event);
    // The window system's request to close the box.
    void Close() { m_closed = true; }
    bool Closed() const { return m_closed; }

    void Paint(Canvas& canvas) const;

  private:
    const TextMetrics& m_metrics;
    TFont m_font;
    std::vector<std::string> m_lines;
    TSize m_size;
    bool m_pressedOnButton = false;
    bool m_closed = false;
};

}  // namespace teklo::ui
