#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "face/color.h"
#include "font.h"
#include "geometry.h"
#include "picture.h"
#include "text_metrics.h"

namespace teklo::ui {

// The surface a form paints on, in client pixels. Every call draws only
// inside the `clip` (or `rect`) it is given.
class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void FillRect(const TRect& rect, Rgb color) = 0;

    // Draws `picture` copied pixel for pixel and opaque with its top-left
    // pixel at `topLeft`. The surface keeps its own copy of each picture it
    // has drawn and asks the picture for its pixels (TPicture::Decode) only
    // when it has none; the picture's address stays the same for its whole
    // life and names it for that copy. When the decode this draw asked for
    // failed, the picture is not drawn this time and the decoder's message
    // is returned; the copy holds what the failure left, drawn from the
    // next draw on.
    virtual std::optional<std::string> DrawPicture(TPicture& picture, TPoint topLeft,
                                                   const TRect& clip) = 0;

    // One run of text without tabs or line breaks; `topLeft` is the top-left
    // corner of its line box. Only the glyphs are drawn.
    virtual void DrawText(TPoint topLeft, std::string_view utf8, const TFont& font, Rgb color,
                          const TRect& clip) = 0;
};

// Draws one line of text with its tabs laid out at the tab stops, the top-left
// corner of its line box at `topLeft`.
inline void DrawTextLine(Canvas& canvas, TPoint topLeft, std::string_view text, const TFont& font,
                         const TextMetrics& metrics, Rgb color, const TRect& clip) {
    ForEachTabRun(text, font, metrics, [&](int x, std::string_view run) {
        canvas.DrawText({topLeft.X + x, topLeft.Y}, run, font, color, clip);
    });
}

}  // namespace teklo::ui
