#include "ui/x11/x_canvas.h"

#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "ui/needs_shaping.h"
#include "ui/x11/line_shaper.h"

namespace teklo::ui::x11 {

XImage* MakeServerImage(XDisplay& display, const art::PixelImage& image) {
    Display* d = display.Get();
    XImage* out = XCreateImage(d, display.GetVisual(), static_cast<unsigned>(display.Depth()),
                               ZPixmap, 0, nullptr, static_cast<unsigned>(image.width),
                               static_cast<unsigned>(image.height), 32, 0);
    if (out == nullptr) {
        return nullptr;
    }
    out->data = static_cast<char*>(
        std::malloc(static_cast<std::size_t>(out->bytes_per_line) * image.height));
    if (out->data == nullptr) {
        XDestroyImage(out);
        return nullptr;
    }
    if (image.format == art::PixelFormat::Indexed8) {
        std::vector<unsigned long> pixels;
        pixels.reserve(image.palette.size());
        for (const Rgb& c : image.palette) {
            pixels.push_back(display.PixelOf(c));
        }
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* row =
                image.pixels.data() + static_cast<std::size_t>(y) * image.Stride();
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t index = row[x];
                XPutPixel(out, x, y, index < pixels.size() ? pixels[index] : 0);
            }
        }
        return out;
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            XPutPixel(out, x, y, display.PixelOf(image.At(x, y)));
        }
    }
    return out;
}

PixmapHandle NewBackBuffer(XDisplay& display, Drawable like, TSize size) {
    return PixmapHandle(
        display.Get(),
        XCreatePixmap(display.Get(), like, static_cast<unsigned>(size.Width),
                      static_cast<unsigned>(size.Height), static_cast<unsigned>(display.Depth())));
}

Pixmap PictureCache::PixmapOf(TPicture& picture, Drawable like,
                              std::optional<std::string>& error) {
    if (const auto found = m_pixmaps.find(&picture);
        found != m_pixmaps.end() && !found->second.picture.expired()) {
        return found->second.pixmap.Get();
    }
    std::erase_if(m_pixmaps, [](const auto& entry) { return entry.second.picture.expired(); });
    PixmapHandle pixmap(m_display.Get(), 0);
    {
        TPicture::Decoded decoded = picture.Decode();
        error = std::move(decoded.error);
        if (decoded.image.width > 0 && decoded.image.height > 0) {
            pixmap = Upload(decoded.image, like);
        }
    }
    const Pixmap id = pixmap.Get();
    m_pixmaps.insert_or_assign(&picture, Copy{picture.Lifetime(), std::move(pixmap)});
    // The decode and the conversion for the server are done with, and
    // their memory is handed back to the system, so a clock that runs for
    // weeks keeps only what it holds.
    malloc_trim(0);
    return id;
}

PixmapHandle PictureCache::Upload(const art::PixelImage& image, Drawable like) {
    Display* d = m_display.Get();
    PixmapHandle pixmap(d, XCreatePixmap(d, like, static_cast<unsigned>(image.width),
                                         static_cast<unsigned>(image.height),
                                         static_cast<unsigned>(m_display.Depth())));
    XImage* server = MakeServerImage(m_display, image);
    if (server != nullptr) {
        const GcHandle gc = NewQuietGc(d, pixmap.Get());
        XPutImage(d, pixmap.Get(), gc.get(), server, 0, 0, 0, 0, static_cast<unsigned>(image.width),
                  static_cast<unsigned>(image.height));
        XDestroyImage(server);
    }
    return pixmap;
}

XCanvas::XCanvas(XDisplay& display, XftFonts& fonts, PictureCache& pictures, Drawable target)
    : m_display(display),
      m_fonts(fonts),
      m_pictures(pictures),
      m_target(target),
      m_gc(NewQuietGc(display.Get(), target)),
      m_draw(XftDrawCreate(display.Get(), target, display.GetVisual(), display.GetColormap())) {}

void XCanvas::CopyTo(Drawable window, const TRect& area) {
    XCopyArea(m_display.Get(), m_target, window, m_gc.get(), area.Left, area.Top,
              static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()), area.Left,
              area.Top);
    m_fonts.EndFrame(XftFonts::Clock::now());
}

void XCanvas::FillRect(const TRect& rect, Rgb color) {
    if (rect.IsEmpty()) {
        return;
    }
    XSetForeground(m_display.Get(), m_gc.get(), m_display.PixelOf(color));
    XFillRectangle(m_display.Get(), m_target, m_gc.get(), rect.Left, rect.Top,
                   static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()));
}

std::optional<std::string> XCanvas::DrawPicture(TPicture& picture, TPoint topLeft,
                                                const TRect& clip) {
    std::optional<std::string> error;
    const Pixmap source = m_pictures.PixmapOf(picture, m_target, error);
    const TRect area =
        TRect::Bounds(topLeft.X, topLeft.Y, picture.Width(), picture.Height()).Intersect(clip);
    if (error || source == 0 || area.IsEmpty()) {
        return error;
    }
    XCopyArea(m_display.Get(), source, m_target, m_gc.get(), area.Left - topLeft.X,
              area.Top - topLeft.Y, static_cast<unsigned>(area.Width()),
              static_cast<unsigned>(area.Height()), area.Left, area.Top);
    return std::nullopt;
}

void XCanvas::ClipText(XftFont* font, const XRectangle& clip) {
    // Fonts drawn through the render extension draw through the Xft
    // drawable's picture, whose clip is set here directly: Xft keeps a clip
    // it is given on the heap, anew for every clip that differs, and the
    // areas a window paints differ all the time. Fonts drawn by the core
    // protocol take the clip through Xft, which sets it on its GC.
    FcBool render = FcTrue;
    FcPatternGetBool(font->pattern, XFT_RENDER, 0, &render);
    const Picture picture = render ? XftDrawPicture(m_draw.get()) : 0;
    if (picture == 0) {
        XRectangle copy = clip;
        XftDrawSetClipRectangles(m_draw.get(), 0, 0, &copy, 1);
        m_pictureClip.reset();  // Xft set the picture's clip too, if it has one
        return;
    }
    const bool same = m_pictureClip && m_pictureClip->x == clip.x && m_pictureClip->y == clip.y &&
                      m_pictureClip->width == clip.width && m_pictureClip->height == clip.height;
    if (!same) {
        XRenderSetPictureClipRectangles(m_display.Get(), picture, 0, 0, &clip, 1);
        m_pictureClip = clip;
    }
}

void XCanvas::DrawText(TPoint topLeft, std::string_view utf8, const TFont& font, Rgb color,
                       const TRect& clip) {
    if (clip.IsEmpty() || utf8.empty() || !m_draw) {
        return;
    }
    XftFont* xft = m_fonts.Open(font);
    ClipText(xft, {static_cast<short>(clip.Left), static_cast<short>(clip.Top),
                   static_cast<unsigned short>(clip.Width()),
                   static_cast<unsigned short>(clip.Height())});
    XRenderColor render{static_cast<unsigned short>(color.r * 257),
                        static_cast<unsigned short>(color.g * 257),
                        static_cast<unsigned short>(color.b * 257), 0xFFFF};
    // The pixel comes from the display's own allocation, which on a palette
    // screen whose colormap is full takes the nearest colour there is.
    XftColor xftColor{};
    xftColor.pixel = m_display.PixelOf(color);
    xftColor.color = render;
    // Every run stands on the font's own baseline, whichever face draws it.
    const int baseline = topLeft.Y + xft->ascent;
    if (NeedsShaping(utf8)) {
        if (LineShaper* shaping = m_fonts.Shaping()) {
            const ShapedLine line = shaping->Lay(m_fonts, font, utf8, topLeft.X, baseline);
            XftDrawGlyphFontSpec(m_draw.get(), &xftColor, line.glyphs.data(),
                                 static_cast<int>(line.glyphs.size()));
            return;
        }
    }
    int x = topLeft.X;
    auto draw = [&](XftFont* face, std::string_view run) {
        XftDrawStringUtf8(m_draw.get(), &xftColor, face, x, baseline,
                          reinterpret_cast<const FcChar8*>(run.data()),
                          static_cast<int>(run.size()));
    };
    // Each run is drawn when the next one is known, so only a run that has
    // another after it is measured.
    XftFont* lastFace = nullptr;
    std::string_view last;
    m_fonts.ForEachFaceRun(font, utf8, [&](XftFont* face, std::string_view run) {
        if (lastFace != nullptr) {
            draw(lastFace, last);
            x += m_fonts.RunAdvance(lastFace, last);
        }
        lastFace = face;
        last = run;
    });
    if (lastFace != nullptr) {
        draw(lastFace, last);
    }
}

}  // namespace teklo::ui::x11
