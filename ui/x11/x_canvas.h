#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/canvas.h"
#include "ui/x11/x_display.h"
#include "ui/x11/x_handles.h"
#include "ui/x11/xft_fonts.h"

namespace teklo::ui::x11 {

// The pictures' server-side copies: each picture is decoded at its first
// draw and its pixels sent into a pixmap that every later draw copies
// from; the decoded pixels are dropped once sent. The copy of a picture
// that has been destroyed is freed at the next upload.
class PictureCache {
  public:
    explicit PictureCache(XDisplay& display) : m_display(display) {}

    // The pixmap of `picture`, decoded and sent first when there is none;
    // 0 for a picture with no pixels. `error` takes the message of a
    // decode made here that failed.
    Pixmap PixmapOf(TPicture& picture, Drawable like, std::optional<std::string>& error);

    // Drops every copy, so the next draw of each picture decodes it again.
    void Clear() { m_pixmaps.clear(); }

  private:
    struct Copy {
        std::weak_ptr<const void> picture;  // expires with the picture
        PixmapHandle pixmap;                // none for a picture with no pixels
    };
    PixmapHandle Upload(const art::PixelImage& image, Drawable like);

    XDisplay& m_display;
    std::map<const TPicture*, Copy> m_pixmaps;
};

// A canvas over an off-screen pixmap of the window's depth. A repaint is
// composed here and then copied to the window in one step, so nothing
// half-drawn is ever seen. Its graphics context never holds a clip: fills
// and copies are cut by their own rectangles, and text is clipped by the
// Xft drawable alone.
class XCanvas final : public Canvas {
  public:
    XCanvas(XDisplay& display, XftFonts& fonts, PictureCache& pictures, Drawable target);

    // Copies `area` of what was drawn to the same place of `window`, which
    // ends the frame for the fonts (see XftFonts::EndFrame).
    void CopyTo(Drawable window, const TRect& area);

    void FillRect(const TRect& rect, Rgb color) override;
    std::optional<std::string> DrawPicture(TPicture& picture, TPoint topLeft,
                                           const TRect& clip) override;
    void DrawText(TPoint topLeft, std::string_view utf8, const TFont& font, Rgb color,
                  const TRect& clip) override;

  private:
    // Clips the text drawn next in `font` to `clip`.
    void ClipText(XftFont* font, const XRectangle& clip);

    XDisplay& m_display;
    XftFonts& m_fonts;
    PictureCache& m_pictures;
    Drawable m_target;
    GcHandle m_gc;
    XftDrawHandle m_draw;
    // The clip last set on the Xft drawable's picture by ClipText itself.
    std::optional<XRectangle> m_pictureClip;
};

// An off-screen pixmap of the screen's depth to compose a window's
// picture in before it is copied out in one step.
PixmapHandle NewBackBuffer(XDisplay& display, Drawable like, TSize size);

// An XImage in the server's format made from a decoded picture, converted
// to the visual's pixel values.
XImage* MakeServerImage(XDisplay& display, const art::PixelImage& image);

}  // namespace teklo::ui::x11
