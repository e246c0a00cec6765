#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "font.h"
#include "graphic_control.h"
#include "text_layout.h"

namespace teklo::ui {

// A text label: one line, left-aligned from the top of its box, drawn with
// its glyphs only so whatever lies beneath shows around them. With
// automatic size its box is the text's width (tabs expanded) by the font's
// line height, the top-left corner staying where it is.
//
// The label keeps its text laid out character by character. A new caption
// measures only characters not measured before in the face and marks only
// what changes: the ink of each character that differs or moves, as it was
// and as it is, within the box.
//
// A label can also show its caption on two lines (TLabelLines), each in a
// height of its own; it is then drawn and marked whole.
class TLabel;

// The caption cut in two lines: the bytes before `firstEnd` in the label's
// font on the first line, those from `secondBegin` on at `secondHeight`
// on the second, whose line box starts `secondTop` pixels below the
// label's top. With automatic size the box is as wide as the wider line,
// `width` at most, which cuts the lines' ends there.
struct TLabelLines {
    std::size_t firstEnd = 0;     // bytes
    std::size_t secondBegin = 0;  // bytes
    int secondHeight = 0;         // pixels: the second line's character height
    int secondTop = 0;            // pixels
    int width = 0;                // pixels
    friend bool operator==(const TLabelLines&, const TLabelLines&) = default;
};

class TLabel final : public TGraphicControl {
  public:
    TLabel(TForm& parent, std::string name);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string_view caption);
    // The caption's width and line height in its font, whatever the box.
    int TextWidth() const;   // pixels
    int LineHeight() const;  // pixels

    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    void SetFontColor(TColor color);
    // Points at the form's resolution.
    int FontSize() const;
    void SetFontSize(int points);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    // Two lines instead of one; nothing for one line. The cut applies to
    // the captions that follow until it is taken away.
    const std::optional<TLabelLines>& Lines() const { return m_lines; }
    void SetLines(const std::optional<TLabelLines>& lines);

    // Where the first line's box starts, from the label's top-left corner:
    // room for ink that reaches above its line or back before its start,
    // as some scripts' marks do. The second line starts as far right.
    TPoint TextOrigin() const { return m_textOrigin; }
    void SetTextOrigin(TPoint origin);

    // Draws of each run between tabs only the characters from the first
    // to the last whose ink meets `clip`, at the first one's place: the
    // others draw nothing there, and what is drawn (and so the area's paint
    // key) does not depend on them. The colour is resolved at every draw,
    // so a system colour follows the user's scheme from the next redraw on.
    void Paint(Canvas& canvas, const TRect& clip) override;
    // Also scales the font's character height.
    void ChangeScale(int multiplier, int divisor) override;

  protected:
    // The ink of its characters within the box: nothing else of the box
    // is drawn.
    TRect ShownArea() const override;
    TRect AdjustBounds(const TRect& requested) const override;

  private:
    // Lays the caption out again in the font.
    void Relayout();
    // The two lines' texts and the second line's font.
    std::string_view FirstLine() const;
    std::string_view SecondLine() const;
    TFont SecondFont() const;
    // Marks what differs between the previous layout shown in `before`
    // and the current one in `after`, whose first `same` cells are alike.
    void InvalidateChanges(const TRect& before, const TRect& after, std::size_t same) const;

    std::string m_caption;
    TFont m_font;
    bool m_autoSize = true;
    std::optional<TLabelLines> m_lines;
    TPoint m_textOrigin;      // pixels
    FaceMeasures m_measures;  // of the font's face
    TextLayout m_layout;      // of the caption in the font
    TextLayout m_previous;    // of the caption before, to tell what changed
};

}  // namespace teklo::ui
