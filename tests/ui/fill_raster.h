#pragma once

// The colours a recorded painting leaves in each pixel, counting only the
// filled rectangles, in the order they were painted.

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "face/color.h"
#include "tests/ui/ui_fakes.h"
#include "ui/geometry.h"

namespace teklo::ui::testing {

class FillRaster {
  public:
    // Pixels no fill reached keep `unpainted`.
    FillRaster(const RecordingCanvas& canvas, TSize size, Rgb unpainted = {1, 2, 3})
        : m_size(size), m_pixels(static_cast<std::size_t>(size.Width * size.Height), unpainted) {
        const TRect all{0, 0, size.Width, size.Height};
        for (const CanvasOp& op : canvas.Of(CanvasOp::Fill)) {
            const TRect r = op.rect.Intersect(all);
            for (int y = r.Top; y < r.Bottom; ++y) {
                for (int x = r.Left; x < r.Right; ++x) {
                    m_pixels[Index(x, y)] = op.color;
                }
            }
        }
    }

    Rgb At(int x, int y) const { return m_pixels.at(Index(x, y)); }

  private:
    std::size_t Index(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_size.Width || y >= m_size.Height) {
            throw std::out_of_range("pixel outside the painting");
        }
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.Width) +
               static_cast<std::size_t>(x);
    }

    TSize m_size;
    std::vector<Rgb> m_pixels;
};

}  // namespace teklo::ui::testing
