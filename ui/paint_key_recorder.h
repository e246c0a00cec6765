#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "canvas.h"
#include "paint_key.h"

namespace teklo::ui {

// A surface that draws nothing and writes every drawing call made on it,
// with all its arguments, into a paint key: a form painted onto it gives
// the key of what it paints, so the key holds whatever the drawing uses.
// Pictures are named by their address and lifetime and are not decoded;
// a picture's draw always succeeds here.
class PaintKeyRecorder final : public Canvas {
  public:
    explicit PaintKeyRecorder(PaintKey& key) : m_key(key) {}

    // False once a call was made whose pixels the key cannot hold: text
    // that is not well-formed UTF-8.
    bool Keyed() const { return m_keyed; }

    void FillRect(const TRect& rect, Rgb color) override;
    std::optional<std::string> DrawPicture(TPicture& picture, TPoint topLeft,
                                           const TRect& clip) override;
    void DrawText(TPoint topLeft, std::string_view utf8, const TFont& font, Rgb color,
                  const TRect& clip) override;

  private:
    PaintKey& m_key;
    bool m_keyed = true;
};

}  // namespace teklo::ui
