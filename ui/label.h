#pragma once

#include <string>
#include <string_view>

#include "font.h"
#include "graphic_control.h"

namespace teklo::ui {

// A text label: one line, left-aligned from the top of its box, drawn with
// its glyphs only so whatever lies beneath shows around them. With
// automatic size its box is the text's width (tabs expanded) by the font's
// line height, the top-left corner staying where it is.
class TLabel final : public TGraphicControl {
  public:
    TLabel(TForm& parent, std::string name);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string_view caption);

    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    void SetFontColor(TColor color);
    // Points at the form's resolution.
    int FontSize() const;
    void SetFontSize(int points);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    // The colour is resolved at every draw, so a system colour follows the
    // user's scheme from the next redraw on.
    void Paint(Canvas& canvas, const TRect& clip) override;
    // Also scales the font's character height.
    void ChangeScale(int multiplier, int divisor) override;

  protected:
    TRect AdjustBounds(const TRect& requested) const override;

  private:
    std::string m_caption;
    TFont m_font;
    bool m_autoSize = true;
};

}  // namespace teklo::ui
