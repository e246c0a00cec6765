#include "label.h"

#include <algorithm>
#include <utility>

#include "face/point_size.h"
#include "form.h"
#include "text_metrics.h"

namespace teklo::ui {

TLabel::TLabel(TForm& parent, std::string name) : TGraphicControl(parent, std::move(name)) {
    Relayout();
    SetBoundsRect(BoundsRect());
}

void TLabel::Relayout() {
    const TextMetrics& metrics = Parent().Metrics();
    m_measures.Use(m_font, metrics);
    m_layout.Assign(m_caption, m_measures, metrics);
}

void TLabel::SetCaption(std::string_view caption) {
    if (m_caption == caption) {
        return;
    }
    const TRect before = BoundsRect();
    // The copy reuses the storage of the one before it.
    m_previous = m_layout;
    const auto unchanged =
        static_cast<std::size_t>(std::ranges::mismatch(m_caption, caption).in1 - m_caption.begin());
    m_caption.assign(caption);
    const TextMetrics& metrics = Parent().Metrics();
    m_measures.Use(m_font, metrics);
    m_layout.Replace(m_caption, unchanged, m_measures, metrics);
    Refit();
    if (!m_lines && m_layout.Valid() && m_previous.Valid() &&
        m_previous.Face() == m_layout.Face()) {
        InvalidateChanges(before, BoundsRect(), m_layout.Kept());
    } else {
        InvalidatePart(before);
        InvalidatePart(BoundsRect());
    }
}

void TLabel::InvalidateChanges(const TRect& before, const TRect& after, std::size_t same) const {
    const std::span<const TextCell> was = m_previous.Cells();
    const std::span<const TextCell> now = m_layout.Cells();
    // A character's ink as the box shows it, in client pixels.
    auto shown = [this](const TRect& ink, const TRect& box) {
        return ink.Offset(box.Left + m_textOrigin.X, box.Top + m_textOrigin.Y).Intersect(box);
    };
    // Each run of changed characters is one mark: the ink they had and
    // the ink they have.
    TRect changed;
    // Where two unchanged characters overlap, a changed one between them
    // can change how their glyphs are drawn together (in one run of the
    // face or two), so such overlaps are marked too. `aheadOfChange`
    // gathers the ink of the unchanged characters ahead of the last
    // changed one, `sinceChange` of those after it.
    TRect aheadOfChange;
    TRect sinceChange;
    // The cells alike at the start need looking at only when the box
    // changed; otherwise their ink is all they add.
    const std::size_t first = before == after ? same : 0;
    for (std::size_t i = 0; i < first; ++i) {
        sinceChange = sinceChange.Union(now[i].ink);
    }
    const std::size_t count = std::max(was.size(), now.size());
    for (std::size_t i = first; i < count; ++i) {
        const bool same =
            i < was.size() && i < now.size() && was[i].code == now[i].code && was[i].x == now[i].x;
        if (!same) {
            const TRect old = i < was.size() ? shown(was[i].ink, before) : TRect{};
            const TRect fresh = i < now.size() ? shown(now[i].ink, after) : TRect{};
            changed = changed.Union(old).Union(fresh);
            aheadOfChange = aheadOfChange.Union(sinceChange);
            sinceChange = {};
            continue;
        }
        InvalidatePart(changed);
        changed = {};
        const TRect& ink = now[i].ink;
        if (const TRect overlap = aheadOfChange.Intersect(ink); !overlap.IsEmpty()) {
            InvalidatePart(shown(overlap, before).Union(shown(overlap, after)));
        }
        // A box grown or shrunk shows more or less of a glyph at its end.
        if (const TRect then = shown(ink, before), today = shown(ink, after); then != today) {
            InvalidatePart(then.Union(today));
        }
        sinceChange = sinceChange.Union(ink);
    }
    InvalidatePart(changed);
}

TRect TLabel::ShownArea() const {
    if (m_lines || !m_layout.Valid()) {
        return BoundsRect();
    }
    TRect ink;
    for (const TextCell& cell : m_layout.Cells()) {
        ink = ink.Union(cell.ink);
    }
    return ink.Offset(Left() + m_textOrigin.X, Top() + m_textOrigin.Y).Intersect(BoundsRect());
}

int TLabel::TextWidth() const {
    if (m_lines) {
        const TextMetrics& metrics = Parent().Metrics();
        return std::max(ui::TextWidth(FirstLine(), m_font, metrics),
                        ui::TextWidth(SecondLine(), SecondFont(), metrics));
    }
    return m_layout.Valid() ? m_layout.Width()
                            : ui::TextWidth(m_caption, m_font, Parent().Metrics());
}

int TLabel::LineHeight() const {
    return m_measures.LineHeight();
}

std::string_view TLabel::FirstLine() const {
    return std::string_view(m_caption).substr(0, m_lines ? m_lines->firstEnd : m_caption.size());
}

std::string_view TLabel::SecondLine() const {
    if (!m_lines) {
        return {};
    }
    return std::string_view(m_caption).substr(std::min(m_lines->secondBegin, m_caption.size()));
}

TFont TLabel::SecondFont() const {
    TFont font = m_font;
    if (m_lines) {
        font.Height = m_lines->secondHeight;
    }
    return font;
}

void TLabel::SetLines(const std::optional<TLabelLines>& lines) {
    if (m_lines == lines) {
        return;
    }
    ChangeAppearance([&] { m_lines = lines; });
}

void TLabel::SetTextOrigin(TPoint origin) {
    if (m_textOrigin == origin) {
        return;
    }
    ChangeAppearance([&] { m_textOrigin = origin; });
}

void TLabel::SetFont(const TFont& font) {
    if (m_font == font) {
        return;
    }
    ChangeAppearance([&] {
        m_font = font;
        Relayout();
    });
}

void TLabel::SetFontColor(TColor color) {
    // Without copying the font when the colour is the same.
    if (m_font.Color == color) {
        return;
    }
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
    if (m_lines) {
        const int second = Parent().Metrics().LineHeight(SecondFont());
        return TRect::Bounds(requested.Left, requested.Top,
                             m_textOrigin.X + std::min(TextWidth(), m_lines->width),
                             std::max(m_textOrigin.Y + LineHeight(), m_lines->secondTop + second));
    }
    return TRect::Bounds(requested.Left, requested.Top, m_textOrigin.X + TextWidth(),
                         m_textOrigin.Y + LineHeight());
}

namespace {

// Whether a character's ink meets `clip`, both from the line box's
// top-left corner. A character without ink has the empty rectangle at
// (0, 0), which meets no clip inside the box.
bool InkMeets(const TRect& ink, const TRect& clip) {
    return ink.Left < clip.Right && clip.Left < ink.Right && ink.Top < clip.Bottom &&
           clip.Top < ink.Bottom;
}

}  // namespace

void TLabel::Paint(Canvas& canvas, const TRect& clip) {
    const Rgb color = ResolveTextColor(m_font.Color, Parent().Colors());
    const TPoint origin{Left() + m_textOrigin.X, Top() + m_textOrigin.Y};
    if (m_lines) {
        const TextMetrics& metrics = Parent().Metrics();
        DrawTextLine(canvas, origin, FirstLine(), m_font, metrics, color, clip);
        DrawTextLine(canvas, {origin.X, Top() + m_lines->secondTop}, SecondLine(), SecondFont(),
                     metrics, color, clip);
        return;
    }
    if (!m_layout.Valid()) {
        DrawTextLine(canvas, origin, m_caption, m_font, Parent().Metrics(), color, clip);
        return;
    }
    // The runs between tabs, as DrawTextLine draws them, each cut to the
    // characters from the first to the last whose ink meets the clip and
    // drawn where the layout has the first of them. The characters between
    // those two are all drawn, seen or not: which of them share one run of
    // a face decides how overlapping glyphs blend.
    const std::span<const TextCell> cells = m_layout.Cells();
    const TRect inBox = clip.Offset(-origin.X, -origin.Y);  // the clip from the line box's corner
    // The characters ahead of the first whose ink reaches the clip's left
    // edge draw nothing in it, tabs among them: they are passed over first.
    std::size_t start = 0;
    while (start < cells.size() && cells[start].ink.Right <= inBox.Left) {
        ++start;
    }
    // The byte the cell's character begins at: the cell's own number when
    // every character is one byte.
    std::size_t at = start;
    if (m_caption.size() != cells.size()) {
        at = 0;
        for (std::size_t i = 0; i < start; ++i) {
            at += EncodedLength(cells[i].code);
        }
    }
    std::size_t first = std::string::npos;  // the byte of the run's first character seen
    std::size_t firstCell = 0;              // and its cell
    std::size_t end = 0;                    // the byte after the run's last character seen
    auto drawSeen = [&] {
        if (first != std::string::npos) {
            canvas.DrawText({origin.X + cells[firstCell].x, origin.Y},
                            std::string_view(m_caption).substr(first, end - first), m_font, color,
                            clip);
            first = std::string::npos;
        }
    };
    for (std::size_t i = start; i < cells.size(); ++i) {
        const TextCell& cell = cells[i];
        const std::size_t length = EncodedLength(cell.code);
        if (cell.code == U'\t') {
            drawSeen();
        } else if (InkMeets(cell.ink, inBox)) {
            if (first == std::string::npos) {
                first = at;
                firstCell = i;
            }
            end = at + length;
        }
        at += length;
    }
    drawSeen();
}

void TLabel::ChangeScale(int multiplier, int divisor) {
    ChangeAppearance([&] {
        m_font.Height = MulDiv(m_font.Height, multiplier, divisor);
        Relayout();
    });
    TGraphicControl::ChangeScale(multiplier, divisor);
}

}  // namespace teklo::ui
