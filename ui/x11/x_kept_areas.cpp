/*
 * Keeps server-side pixmap copies of painted areas, each found by the key of what it shows, so
 * repainting the same content becomes one XCopyArea from a pixmap into the window. Keep copies an
 * area from the painted drawable into a new pixmap of the area's size and hands it, with its pixel
 * count, to KeptCopies. Show looks the key up and copies the pixmap back. ServerBytes multiplies
 * the kept pixel count by the bytes per pixel found once at construction.
 */
#include "ui/x11/x_kept_areas.h"

namespace teklo::ui::x11 {
namespace {

// Bytes a pixel of this depth takes in the server's pixmaps.
int BytesPerPixel(Display* display, int depth) {
    int count = 0;
    XMemory<XPixmapFormatValues> formats(XListPixmapFormats(display, &count));
    for (int i = 0; i < count; ++i) {
        if (formats.get()[i].depth == depth) {
            // Bits are rounded up to whole bytes: 24 bits give (24 + 7) / 8 = 3, and 1 bit gives
            // 1.
            return (formats.get()[i].bits_per_pixel + 7) / 8;
        }
    }
    // A depth the server lists no format for is counted as 4 bytes.
    return 4;
}

}  // namespace

XKeptAreas::XKeptAreas(XDisplay& display, Window window, Drawable painted)
    : m_display(display),
      m_window(window),
      m_painted(painted),
      m_gc(NewQuietGc(display.Get(), window)),
      m_bytesPerPixel(BytesPerPixel(display.Get(), display.Depth())) {}

bool XKeptAreas::Show(const PaintKey& key, const TRect& area) {
    const PixmapHandle* kept = m_copies.Find(key);
    if (kept == nullptr) {
        return false;
    }
    // Copies width × height of `area` from the pixmap's top-left to the area's corner in the
    // window.
    XCopyArea(m_display.Get(), kept->Get(), m_window, m_gc.get(), 0, 0,
              static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()), area.Left,
              area.Top);
    return true;
}

void XKeptAreas::Keep(const PaintKey& key, const TRect& area) {
    // An area the limits turn away is not kept, so a later Show for its key returns false and the
    // caller paints it.
    if (!Admits(area)) {
        return;
    }
    Display* d = m_display.Get();
    PixmapHandle copy(d, XCreatePixmap(d, m_window, static_cast<unsigned>(area.Width()),
                                       static_cast<unsigned>(area.Height()),
                                       static_cast<unsigned>(m_display.Depth())));
    XCopyArea(d, m_painted, copy.Get(), m_gc.get(), area.Left, area.Top,
              static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()), 0, 0);
    // The pixel count lets KeptCopies weigh this copy against its limits.
    m_copies.Keep(key, Pixels(area), std::move(copy));
}

std::size_t XKeptAreas::ServerBytes() const {
    return static_cast<std::size_t>(m_copies.Pixels()) * static_cast<std::size_t>(m_bytesPerPixel);
}

}  // namespace teklo::ui::x11
