#pragma once

#include <optional>
#include <string_view>

#include "ui/geometry.h"

namespace teklo::app {

// A time text cut where its designator stands: the digits with their
// separators, and the day-half designator before or after them.
struct TimeTextParts {
    std::string_view digits;      // from the first digit to the last
    std::string_view designator;  // empty for a 24-hour text
    bool designatorFirst = false;
};

// Finds the digits of `text` (from its first ASCII digit to its last) and
// takes what stands before or after them, spaces trimmed, as the
// designator. A text without digits is all digits: it is never split.
TimeTextParts SplitTimeText(std::string_view text);

// How text measures at a character height, in pixels, as it is drawn:
// its width reaches as far right as its ink does, and its line is as tall
// as the faces that draw it need, deeper than the font's own where a
// fallback face's glyphs reach lower.
class FitMeasures {
  public:
    virtual int Width(std::string_view text, int height) const = 0;
    virtual int LineHeight(std::string_view text, int height) const = 0;
    // The box of every pixel the text's glyphs touch, from its line box's
    // top-left corner.
    virtual ui::TRect Ink(std::string_view text, int height) const = 0;

  protected:
    ~FitMeasures() = default;
};

// Where a skin puts its time, on this screen, in client pixels: the part of
// the picture made to carry it, and the text's top-left corner and
// character height as the skin sets them.
struct TimeTextBox {
    ui::TRect field;
    ui::TPoint topLeft;
    int height = 0;    // pixels
    int smallest = 0;  // pixels: the smallest character height still legible
};

// One line of the fitted time: the part of the text it shows, at which
// character height, where, and how wide it may draw (`room`, never less
// than the digits need; a designator wider than its room is cut at its
// end).
struct FittedLine {
    std::string_view text;
    int height = 0;
    ui::TPoint topLeft;
    int room = 0;  // pixels
    friend bool operator==(const FittedLine&, const FittedLine&) = default;
};

// The time text laid out in its box: one line, or the digits and the
// designator on lines of their own, the designator's line above the
// digits' where the text has it first. `first` is the upper line.
struct FittedTime {
    FittedLine first;
    std::optional<FittedLine> second;
    friend bool operator==(const FittedTime&, const FittedTime&) = default;
};

// Lays the time text out in its box, in this order of preference:
//   1. on one line at the skin's height and place, when it ends inside the
//      field there: exactly as the skin sets it;
//   2. on one line from the skin's left edge at the largest height down to
//      two thirds of the skin's that ends inside the field, keeping the
//      line's vertical centre;
//   3. with the designator on a line of its own, the digits at the largest
//      height down to two thirds of the skin's that ends inside the field
//      and leaves the field room for the designator at the smallest legible
//      height (two thirds where none does), the designator at the largest
//      height up to the digits' that ends inside the field with both lines
//      in it, the two lines centred where the skin's line is, within the
//      field as far as it holds them; the lines' ink a fifth of the smallest
//      legible height apart;
// A text that has no designator and fits none of these is drawn at the
// largest height down to the smallest legible one at which it ends inside
// the field, from the field's left edge when that is what it takes; the
// digits are never cut. A designator that does not end inside the field
// even at the smallest legible height is cut at its end.
FittedTime FitTimeText(std::string_view text, const TimeTextBox& box, const FitMeasures& measures);

}  // namespace teklo::app
