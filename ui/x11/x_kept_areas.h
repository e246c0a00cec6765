#pragma once

#include <X11/Xlib.h>

#include <cstddef>

#include "ui/geometry.h"
#include "ui/kept_copies.h"
#include "ui/paint_key.h"
#include "ui/x11/x_display.h"
#include "ui/x11/x_handles.h"

namespace teklo::ui::x11 {

// Copies of a window's painted areas kept on the server, each a pixmap of
// the area's size found by the key of what the area shows. Showing a kept
// area is one copy into the window; nothing is drawn.
class XKeptAreas {
  public:
    // A few dozen small areas: every character place of the clock with the
    // digits it shows most often, and the blinking hint shown and hidden.
    static constexpr KeptCopiesLimits kLimits{48, 64 * 1024, 8 * 1024};

    // The areas are shown in `window`; the ones to keep are taken from
    // `painted`, which holds each area as it was last painted.
    XKeptAreas(XDisplay& display, Window window, Drawable painted);

    // Whether an area this large is kept at all.
    bool Admits(const TRect& area) const { return m_copies.Admits(Pixels(area)); }
    // Copies the area kept for `key` to `area` of the window; false when
    // none is kept.
    bool Show(const PaintKey& key, const TRect& area);
    // Keeps `area` as just painted, which shows what `key` says, and drops
    // the least recently shown areas to make room.
    void Keep(const PaintKey& key, const TRect& area);
    void Clear() { m_copies.Clear(); }

    const KeptCopies<PixmapHandle>& Copies() const { return m_copies; }
    // The server memory of the kept pixmaps' pixels.
    std::size_t ServerBytes() const;

  private:
    static std::int64_t Pixels(const TRect& area) {
        return static_cast<std::int64_t>(area.Width()) * area.Height();
    }

    XDisplay& m_display;
    Window m_window;
    Drawable m_painted;
    GcHandle m_gc;
    int m_bytesPerPixel;
    KeptCopies<PixmapHandle> m_copies{kLimits};
};

}  // namespace teklo::ui::x11
