/*
 * Lays out, draws and closes the error box's content. The constructor splits the message at
 * newlines and sizes the box from the widest line and the line count; ButtonRect derives the OK
 * button from that size, and both Handle and Paint use it, so the button's hit area matches what
 * is drawn.
 */
#include "message_dialog.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "face/shortcut.h"
#include "text_metrics.h"

namespace teklo::ui {
namespace {

constexpr Rgb kShadow{160, 160, 160};
constexpr Rgb kText{0, 0, 0};

// Nothing is dropped: "a\n\nb" gives a, an empty line and b; a trailing newline adds an empty last
// line; an empty text gives one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find('\n', from);
        lines.emplace_back(text.substr(from, end - from));
        if (end == std::string_view::npos) {
            return lines;
        }
        from = end + 1;
    }
}

}  // namespace

TMessageDialog::TMessageDialog(std::string_view message, const TextMetrics& metrics, TFont font)
    : m_metrics(metrics), m_font(std::move(font)), m_lines(SplitLines(message)) {
    int textWidth = 0;
    for (const std::string& line : m_lines) {
        textWidth = std::max(textWidth, TextWidth(line, m_font, m_metrics));
    }
    // The height stacks margin, text, margin, button and margin; the width is the widest line plus
    // a margin on each side but never under kDialogMinWidth, so a 100-pixel line gives 124, then
    // 180.
    const int text = static_cast<int>(m_lines.size()) * m_metrics.LineHeight(m_font);
    m_size = {std::max(kDialogMinWidth, textWidth + 2 * kDialogMargin),
              kDialogMargin + text + kDialogMargin + kDialogButtonHeight + kDialogMargin};
}

TRect TMessageDialog::ButtonRect() const {
    return TRect::Bounds((m_size.Width - kDialogButtonWidth) / 2,
                         m_size.Height - kDialogMargin - kDialogButtonHeight, kDialogButtonWidth,
                         kDialogButtonHeight);
}

void TMessageDialog::Handle(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    const bool left = event.button == TMouseButton::mbLeft;
    switch (event.kind) {
        case Kind::ButtonDown:
            // Only a left press on OK arms the button; any other press disarms it.
            m_pressedOnButton = left && ButtonRect().Contains(event.point);
            break;
        case Kind::Wheel:
            m_pressedOnButton = false;  // a press of another button
            break;
        case Kind::ButtonUp:
            // Pressing on OK and releasing elsewhere, or the reverse, leaves the box open.
            if (left && m_pressedOnButton && ButtonRect().Contains(event.point)) {
                m_closed = true;
            }
            m_pressedOnButton = false;
            break;
        case Kind::KeyDown: {
            const std::uint8_t key = event.VirtualKey();
            if (key == vk::Return || key == vk::Escape || key == vk::Space) {
                m_closed = true;
            }
            break;
        }
        default:
            break;
    }
}

void TMessageDialog::Paint(Canvas& canvas) const {
    const TRect all{0, 0, m_size.Width, m_size.Height};
    canvas.FillRect(all, kDialogFace);
    const int lineHeight = m_metrics.LineHeight(m_font);
    int y = kDialogMargin;
    for (const std::string& line : m_lines) {
        DrawTextLine(canvas, {kDialogMargin, y}, line, m_font, m_metrics, kText, all);
        y += lineHeight;
    }
    const TRect button = ButtonRect();
    canvas.FillRect(button, kShadow);
    // Leaves a one-pixel kShadow outline around the face-coloured button.
    canvas.FillRect({button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1},
                    kDialogFace);
    const std::string_view ok = "OK";
    const int okWidth = TextWidth(ok, m_font, m_metrics);
    // The caption is centred by its measured width and the font's line height.
    canvas.DrawText({button.Left + (button.Width() - okWidth) / 2,
                     button.Top + (button.Height() - lineHeight) / 2},
                    ok, m_font, kText, button);
}

}  // namespace teklo::ui
