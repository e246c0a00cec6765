/*
 * Resamples a PixelImage to a new size. For each target pixel, TapFor gives the two source
 * neighbours and a weight along each axis. The 32-bit formats blend four neighbours in 8-bit fixed
 * point, each byte on its own. Indexed8 picks the nearer neighbour on each axis, so its palette
 * stays valid.
 */
#include "pixel_resize.h"

#include <algorithm>
#include <cstddef>

namespace teklo::art {

namespace {

// Where target pixel `i` of `target` takes its colour from in `source`
// pixels: the two neighbours and the weight of the second, in 1/256.
struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;  // 0 to 256
};

Tap TapFor(int i, int source, int target) {
    // The centre of target pixel i in source coordinates, times 256.
    const long long centre = ((2LL * i + 1) * source * 256) / (2LL * target) - 128;
    // When enlarging, edge centres fall outside the source: source 2, target 4, i = 0 gives -64,
    // clamped to 0, weight 0.
    const long long clamped = std::clamp<long long>(centre, 0, (source - 1) * 256LL);
    Tap tap;
    tap.first = static_cast<int>(clamped / 256);
    // At the last source pixel, second equals first, so reads stay inside the row.
    tap.second = std::min(tap.first + 1, source - 1);
    tap.weight = static_cast<int>(clamped % 256);
    return tap;
}

}  // namespace

PixelImage ResizeImage(const PixelImage& source, int width, int height) {
    if (width == source.width && height == source.height) {
        // The returned image is a copy of the source.
        return source;
    }
    PixelImage out;
    out.format = source.format;
    out.palette = source.palette;
    // A size of 0 or less still returns the source's format and palette, with no pixels.
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) {
        return out;
    }
    out.width = width;
    out.height = height;
    const int bytes = BytesPerPixel(source.format);
    out.pixels.resize(static_cast<std::size_t>(width) * height * bytes);
    auto sourceAt = [&](int x, int y) {
        return source.pixels.data() + (static_cast<std::size_t>(y) * source.width + x) * bytes;
    };
    for (int y = 0; y < height; ++y) {
        const Tap ty = TapFor(y, source.height, height);
        std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * width * bytes;
        for (int x = 0; x < width; ++x) {
            const Tap tx = TapFor(x, source.width, width);
            std::uint8_t* pixel = row + static_cast<std::size_t>(x) * bytes;
            if (source.format == PixelFormat::Indexed8) {
                // A weight of 128 or more rounds to the second neighbour.
                const int nx = tx.weight < 128 ? tx.first : tx.second;
                const int ny = ty.weight < 128 ? ty.first : ty.second;
                *pixel = *sourceAt(nx, ny);
                continue;
            }
            const std::uint8_t* a = sourceAt(tx.first, ty.first);
            const std::uint8_t* b = sourceAt(tx.second, ty.first);
            const std::uint8_t* c = sourceAt(tx.first, ty.second);
            const std::uint8_t* d = sourceAt(tx.second, ty.second);
            for (int k = 0; k < bytes; ++k) {
                // Each sum is at most 255 * 256, so the product on the next line, at most 255 *
                // 65536, fits in an int; adding 32768 rounds to nearest.
                const int top = a[k] * (256 - tx.weight) + b[k] * tx.weight;
                const int bottom = c[k] * (256 - tx.weight) + d[k] * tx.weight;
                pixel[k] = static_cast<std::uint8_t>(
                    (top * (256 - ty.weight) + bottom * ty.weight + 32768) / 65536);
            }
        }
    }
    return out;
}

}  // namespace teklo::art
