/*
 * Derives the frame's geometry from the form's client size and pixels per inch, and uses it to
 * paint, hit-test and turn input into commands. Every size is a 96-dpi constant scaled by
 * AtScreen, so the border, caption and client rectangles agree: the caption spans the client's
 * width just inside the top border, and the client lies below it. Paint fills the border strips
 * and the caption bar only where they meet the damaged area, then draws the caption text. When the
 * laid-out text is wider than the room between the indents, it moves the characters closer
 * together. The drag methods turn pointer positions into window positions.
 */
#include "window_frame.h"

#include <algorithm>

#include "application.h"
#include "face/point_size.h"
#include "form.h"
#include "hint_manager.h"
#include "scaling.h"
#include "system_fonts.h"
#include "text_layout.h"

namespace teklo::ui {
namespace {

constexpr int kBorderAt96 = 1;
constexpr int kCaptionHeightAt96 = 15;
constexpr int kTextIndentAt96 = 3;

}  // namespace

int TWindowFrame::AtScreen(int pixelsAt96) const {
    // Never below 1, so no part of the frame vanishes on a screen of low resolution.
    return std::max(1, MulDiv(pixelsAt96, m_form.PixelsPerInch(), kLayoutPixelsPerInch));
}

int TWindowFrame::BorderWidth() const {
    return AtScreen(kBorderAt96);
}

int TWindowFrame::CaptionHeight() const {
    return AtScreen(kCaptionHeightAt96);
}

TSize TWindowFrame::OuterSize() const {
    const int border = BorderWidth();
    // The caption adds to the height only: a 200 by 100 client with a 1-pixel border and a
    // 15-pixel caption makes 202 by 117.
    return {m_form.ClientWidth() + 2 * border,
            m_form.ClientHeight() + CaptionHeight() + 2 * border};
}

TRect TWindowFrame::CaptionRect() const {
    const int border = BorderWidth();
    return TRect::Bounds(border, border, m_form.ClientWidth(), CaptionHeight());
}

TRect TWindowFrame::ClientBounds() const {
    const TPoint offset = ClientOffset();
    return TRect::Bounds(offset.X, offset.Y, m_form.ClientWidth(), m_form.ClientHeight());
}

FramePart TWindowFrame::HitTest(TPoint p) const {
    const TSize outer = OuterSize();
    // The client test comes first; whatever lies in the outer box but in neither the client nor
    // the caption is border.
    if (!TRect::Bounds(0, 0, outer.Width, outer.Height).Contains(p)) {
        return FramePart::Outside;
    }
    if (ClientBounds().Contains(p)) {
        return FramePart::Client;
    }
    return CaptionRect().Contains(p) ? FramePart::Caption : FramePart::Border;
}

void TWindowFrame::Paint(Canvas& canvas, const TRect& area) const {
    const TSize outer = OuterSize();
    const int border = BorderWidth();
    const Rgb frame = ResolveTextColor(clWindowFrame, m_form.Colors());
    // The top and bottom strips span the full width, and the side strips fit between them, so no
    // pixel is filled twice.
    const TRect edges[] = {
        TRect::Bounds(0, 0, outer.Width, border),
        TRect::Bounds(0, outer.Height - border, outer.Width, border),
        TRect::Bounds(0, border, border, outer.Height - 2 * border),
        TRect::Bounds(outer.Width - border, border, border, outer.Height - 2 * border),
    };
    for (const TRect& edge : edges) {
        if (const TRect piece = edge.Intersect(area); !piece.IsEmpty()) {
            canvas.FillRect(piece, frame);
        }
    }

    const TRect caption = CaptionRect();
    const TRect target = caption.Intersect(area);
    if (target.IsEmpty()) {
        return;
    }
    const bool active = m_form.Active();
    canvas.FillRect(
        target, ResolveTextColor(active ? clActiveCaption : clInactiveCaption, m_form.Colors()));
    // The text is centred in the bar's height and never runs into the frame.
    const TFont font = CaptionFont(m_form.PixelsPerInch());
    const int indent = AtScreen(kTextIndentAt96);
    // This is negative when the line is taller than the bar, and the clip then trims the text.
    const int top = caption.Top + (caption.Height() - m_form.Metrics().LineHeight(font)) / 2;
    // The right edge is pulled in by the indent, so the text stops short of the frame on the right
    // just as it starts an indent in on the left.
    const TRect clip =
        TRect{caption.Left, caption.Top, caption.Right - indent, caption.Bottom}.Intersect(target);
    if (clip.IsEmpty()) {
        return;
    }
    const Rgb color =
        ResolveTextColor(active ? clCaptionText : clInactiveCaptionText, m_form.Colors());
    const TPoint at{caption.Left + indent, top};
    const std::string& text = m_form.Caption();
    // The caption face keeps its size, which is no smaller than a readable
    // one, and its sizes rounded to whole pixels can make a caption wider
    // than the bar at some resolutions: its characters then stand closer
    // together, each at its place scaled to the room there is, so every
    // one shows whole.
    FaceMeasures measures;
    measures.Use(font, m_form.Metrics());
    TextLayout layout;
    layout.Assign(text, measures, m_form.Metrics());
    const int room = caption.Width() - 2 * indent;
    // Text that fits, or that could not be laid out, is drawn as one ordinary line.
    if (!layout.Valid() || layout.Width() <= room) {
        DrawTextLine(canvas, at, text, font, m_form.Metrics(), color, clip);
        return;
    }
    // The last character ends where the room does; none ends beyond it.
    const TextCell& last = layout.Cells().back();
    // Places are scaled in proportion: a cell at x goes to x times lastPlace over last.x, so the
    // first cell stays put and the last ends at the room's edge. With room 100 and a last cell at
    // 120 with advance 8, lastPlace is 92, and a cell at 60 goes to 46.
    const int lastPlace = std::max(room - last.advance, 0);
    std::size_t byte = 0;
    for (const TextCell& cell : layout.Cells()) {
        const std::size_t length = EncodedLength(cell.code);
        // A tab draws nothing, but its bytes still move the offset on.
        if (cell.code != U'\t') {
            const int place = last.x > 0 ? MulDiv(cell.x, lastPlace, last.x) : 0;
            // The place is clamped again, so that a character wider than the last one still does
            // not end beyond the room.
            canvas.DrawText({at.X + std::min(place, std::max(room - cell.advance, 0)), at.Y},
                            std::string_view(text).substr(byte, length), font, color, clip);
        }
        byte += length;
    }
}

FrameCommand TWindowFrame::Dispatch(const InputEvent& event) const {
    using Kind = InputEvent::Kind;
    TApplication& application = m_form.Application();
    // While a modal box is up, frame input neither withdraws a tooltip nor starts a move.
    if (application.Modal()) {
        return FrameCommand::Nothing;
    }
    const FramePart part = HitTest(event.point);
    const bool nonClient = part == FramePart::Caption || part == FramePart::Border;
    switch (event.kind) {
        case Kind::Motion:
        case Kind::Enter:
            if (nonClient) {
                if (THintManager* hints = application.HintManager()) {
                    hints->Withdraw(HintWithdrawal::NonClientArea);
                }
            }
            return FrameCommand::Nothing;
        case Kind::ButtonDown:
            return event.button == TMouseButton::mbLeft && part == FramePart::Caption
                       ? FrameCommand::BeginMove
                       : FrameCommand::Nothing;
        default:
            return FrameCommand::Nothing;
    }
}

void TWindowFrame::BeginDrag(TPoint pointerOnScreen, TPoint windowOnScreen) {
    m_dragging = true;
    m_dragPointer = pointerOnScreen;
    m_dragWindow = windowOnScreen;
}

std::optional<TPoint> TWindowFrame::DragTo(TPoint pointerOnScreen) const {
    if (!m_dragging) {
        return std::nullopt;
    }
    // The window moves as far as the pointer has moved since BeginDrag. Pressed at (500, 300) with
    // the window at (400, 280), the pointer at (510, 290) puts the window at (410, 270).
    return TPoint{m_dragWindow.X + pointerOnScreen.X - m_dragPointer.X,
                  m_dragWindow.Y + pointerOnScreen.Y - m_dragPointer.Y};
}

}  // namespace teklo::ui
