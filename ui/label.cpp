#include "label.h"

#include "face/point_size.h"
#include "form.h"
#include "text_metrics.h"

namespace teklo::ui {

TLabel::TLabel(TForm& parent, std::string name) : TGraphicControl(parent, std::move(name)) {
    SetBoundsRect(BoundsRect());
}

void TLabel::SetCaption(std::string_view caption) {
    if (m_caption == caption) {
        return;
    }
    ChangeAppearance([&] { m_caption.assign(caption); });
}

void TLabel::SetFont(const TFont& font) {
    if (m_font == font) {
        return;
    }
    ChangeAppearance([&] { m_font = font; });
}

void TLabel::SetFontColor(TColor color) {
    TFont font = m_font;
    font.Color = color;
    SetFont(font);
}

int TLabel::FontSize() const {
    return m_font.Size(Parent().PixelsPerInch());
}

void TLabel::SetFontSize(int points) {
    TFont font = m_font;
    font.SetSize(points, Parent().PixelsPerInch());
    SetFont(font);
}

void TLabel::SetAutoSize(bool autoSize) {
    if (m_autoSize == autoSize) {
        return;
    }
    m_autoSize = autoSize;
    SetBoundsRect(BoundsRect());
}

TRect TLabel::AdjustBounds(const TRect& requested) const {
    if (!m_autoSize) {
        return requested;
    }
    const TextMetrics& metrics = Parent().Metrics();
    return TRect::Bounds(requested.Left, requested.Top, TextWidth(m_caption, m_font, metrics),
                         metrics.LineHeight(m_font));
}

void TLabel::Paint(Canvas& canvas, const TRect& clip) {
    const Rgb color = ResolveTextColor(m_font.Color, Parent().Colors());
    const TPoint origin = BoundsRect().TopLeft();
    DrawTextLine(canvas, origin, m_caption, m_font, Parent().Metrics(), color, clip);
}

void TLabel::ChangeScale(int multiplier, int divisor) {
    ChangeAppearance([&] { m_font.Height = MulDiv(m_font.Height, multiplier, divisor); });
    TGraphicControl::ChangeScale(multiplier, divisor);
}

}  // namespace teklo::ui
