/*
 * Builds an ICO file holding three square RGBA images, each written three ways. The 4-bit image
 * draws from a few entries of the standard 16-colour palette. The 8-bit image uses a palette found
 * by median cut of that image's opaque pixels. The 32-bit image keeps straight alpha. Each image
 * is a 40-byte info header, then its palette, then bottom-up colour rows padded to 4 bytes, then a
 * 1-bit AND mask. EncodeIcon then writes the 6-byte header and one 16-byte directory entry per
 * image, with offsets into the image data that follows.
 */
#include "ico_writer.h"

#include <algorithm>
#include <span>

#include "bmp_writer.h"

namespace teklo::artgen {
namespace {

// Pixels at or above this alpha are opaque in the 4- and 8-bit images; the
// 32-bit images mask only what is fully transparent.
constexpr int kPaletteOpaqueAlpha = 128;

int Distance(PaletteColor a, const std::uint8_t* p) {
    // Weighted like the eye: green counts most, blue least.
    const int dr = a.r - p[0];
    const int dg = a.g - p[1];
    const int db = a.b - p[2];
    // Squared distance with weights 3, 4 and 2. For the grey (128, 128, 128) against the pixel
    // (130, 120, 128): 3*4 + 4*64 + 0 = 268.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The entries of the standard palette the 16-colour images draw with: the
// greys, white and the reds of the hub. Leaving out the strong blues and
// teal keeps the anti-aliased marks from turning into coloured specks.
constexpr int kStandard16Used[] = {0, 1, 7, 8, 9, 15};

int Nearest(std::span<const PaletteColor> palette, std::span<const int> candidates,
            const std::uint8_t* p) {
    // candidates must not be empty. The comparison is strict, so on a tie the earliest candidate
    // wins.
    int best = candidates[0];
    int bestDistance = Distance(palette[static_cast<std::size_t>(best)], p);
    for (int i : candidates) {
        const int d = Distance(palette[static_cast<std::size_t>(i)], p);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

struct Box {
    std::vector<PaletteColor> colors;  // one entry per pixel
};

// Rounded mean of each channel: r values 10 and 11 give (21 + 1) / 2 = 11. The box must not be
// empty; the split in IconPalette256 keeps both halves non-empty.
PaletteColor Average(const Box& box) {
    unsigned long sum[3] = {0, 0, 0};
    for (PaletteColor c : box.colors) {
        sum[0] += c.r;
        sum[1] += c.g;
        sum[2] += c.b;
    }
    const unsigned long n = box.colors.size();
    return {static_cast<std::uint8_t>((sum[0] + n / 2) / n),
            static_cast<std::uint8_t>((sum[1] + n / 2) / n),
            static_cast<std::uint8_t>((sum[2] + n / 2) / n)};
}

// The channel (0 r, 1 g, 2 b) with the widest range in the box, and that range.
std::pair<int, int> WidestChannel(const Box& box) {
    // Start at the opposite extremes, so the first pixel sets both bounds.
    int lo[3] = {255, 255, 255};
    int hi[3] = {0, 0, 0};
    for (PaletteColor c : box.colors) {
        const int v[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    }
    int channel = 0;
    for (int k = 1; k < 3; ++k) {
        // The comparison is strict, so on equal ranges red wins over green and green over blue.
        if (hi[k] - lo[k] > hi[channel] - lo[channel]) {
            channel = k;
        }
    }
    return {channel, hi[channel] - lo[channel]};
}

std::uint8_t Channel(PaletteColor c, int k) {
    return k == 0 ? c.r : k == 1 ? c.g : c.b;
}

// Height is twice the size because the ICO height counts the colour rows and the AND mask
// together. The fields after the bit count are compression 0, the image bytes, then resolutions
// and colour counts left at 0.
void PutInfoHeader(std::vector<std::uint8_t>& out, int size, int bits, std::uint32_t imageBytes) {
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(size));
    PutU32(out, static_cast<std::uint32_t>(size * 2));
    PutU16(out, 1);
    PutU16(out, static_cast<unsigned>(bits));
    PutU32(out, 0);
    PutU32(out, imageBytes);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
}

std::uint32_t RowBytes(int size, int bits) {
    // Bits per row rounded up to whole 32-bit words: a size of 16 at 4 bits gives 8 bytes, and at
    // 1 bit gives 4 bytes.
    return ((static_cast<std::uint32_t>(size) * bits + 31) / 32) * 4;
}

void PutMask(std::vector<std::uint8_t>& out, const RgbaImage& image, int opaqueAlpha) {
    const int size = image.width;
    const std::uint32_t rowBytes = RowBytes(size, 1);
    // Rows run bottom-up. A set bit marks a transparent pixel, and the most significant bit holds
    // the leftmost pixel.
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < size; ++x) {
            if (image.At(x, y)[3] < opaqueAlpha) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::vector<std::uint8_t> PaletteImage(const RgbaImage& image, int bits,
                                       std::span<const PaletteColor> palette,
                                       std::span<const int> candidates) {
    const int size = image.width;
    // The image is taken to be square: its width also serves as its height.
    const std::uint32_t xorBytes = RowBytes(size, bits) * static_cast<std::uint32_t>(size);
    const std::uint32_t andBytes = RowBytes(size, 1) * static_cast<std::uint32_t>(size);
    std::vector<std::uint8_t> out;
    PutInfoHeader(out, size, bits, xorBytes + andBytes);
    // The colour table always has 2^bits entries, stored blue, green, red, 0. Entries past the
    // palette are black.
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const PaletteColor c = i < palette.size() ? palette[i] : PaletteColor{};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(RowBytes(size, bits), 0);
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // Pixels below the alpha threshold take index 0 and are also masked out by PutMask
            // with the same threshold.
            const int index = p[3] < kPaletteOpaqueAlpha ? 0 : Nearest(palette, candidates, p);
            if (bits == 4) {
                // Two pixels to a byte, with even x in the high nibble. The row starts zeroed, so
                // OR fills each nibble once.
                row[static_cast<std::size_t>(x / 2)] |=
                    static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
            } else {
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    PutMask(out, image, kPaletteOpaqueAlpha);
    return out;
}

std::vector<std::uint8_t> TrueColorImage(const RgbaImage& image) {
    const int size = image.width;
    const std::uint32_t xorBytes = RowBytes(size, 32) * static_cast<std::uint32_t>(size);
    const std::uint32_t andBytes = RowBytes(size, 1) * static_cast<std::uint32_t>(size);
    std::vector<std::uint8_t> out;
    PutInfoHeader(out, size, 32, xorBytes + andBytes);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // Only fully transparent pixels lose their colour, and the AND mask with threshold 1
            // hides exactly those pixels.
            const bool clear = p[3] == 0;
            // Channels are stored in BGRA order.
            out.push_back(clear ? 0 : p[2]);
            out.push_back(clear ? 0 : p[1]);
            out.push_back(clear ? 0 : p[0]);
            out.push_back(p[3]);
        }
    }
    PutMask(out, image, 1);
    return out;
}

}  // namespace

std::vector<PaletteColor> IconPalette256(const RgbaImage& image) {
    Box all;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // Only pixels at or above the threshold take part, since the rest are written as index
            // 0.
            if (p[3] >= kPaletteOpaqueAlpha) {
                all.colors.push_back({p[0], p[1], p[2]});
            }
        }
    }
    std::vector<Box> boxes;
    // An image with no opaque pixel makes no boxes, so its palette is 256 blacks.
    if (!all.colors.empty()) {
        boxes.push_back(std::move(all));
    }
    // Stops at 255 boxes, so with the leading black entry the palette has at most 256 colours.
    while (boxes.size() < 255) {
        // Split the box whose widest channel spans most, weighted by its pixels.
        std::size_t pick = boxes.size();
        long best = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto [channel, range] = WidestChannel(boxes[i]);
            // Range times pixel count: a range of 40 over 100 pixels (4000) is split before a
            // range of 200 over 10 pixels (2000).
            const long score = static_cast<long>(range) * static_cast<long>(boxes[i].colors.size());
            // A box whose widest range is 0 holds one colour and cannot be split. When every box
            // is like that, pick stays at boxes.size() and the loop ends.
            if (range > 0 && score > best) {
                best = score;
                pick = i;
            }
        }
        if (pick == boxes.size()) {
            break;
        }
        Box& box = boxes[pick];
        const int channel = WidestChannel(box).first;
        // stable_sort keeps equal values in their input order, so the palette comes out the same
        // on every run.
        std::stable_sort(box.colors.begin(), box.colors.end(),
                         [channel](PaletteColor a, PaletteColor b) {
                             return Channel(a, channel) < Channel(b, channel);
                         });
        // Split at the median, moved so that equal values stay together.
        std::size_t mid = box.colors.size() / 2;
        const std::uint8_t value = Channel(box.colors[mid], channel);
        // Moves the cut to the start of its run of equal values. For 5, 5, 5, 9: mid starts at 2
        // and falls to 0, then upper_bound moves it to 3, giving {5, 5, 5} and {9}. Since the
        // range is above 0, both parts always hold pixels.
        while (mid > 0 && Channel(box.colors[mid - 1], channel) == value) {
            --mid;
        }
        if (mid == 0) {
            mid = static_cast<std::size_t>(
                std::upper_bound(
                    box.colors.begin(), box.colors.end(), value,
                    [channel](std::uint8_t v, PaletteColor c) { return v < Channel(c, channel); }) -
                box.colors.begin());
        }
        // The upper half is copied and the box trimmed before push_back, which may reallocate
        // boxes and leave the reference box dangling.
        Box upper{std::vector<PaletteColor>(box.colors.begin() + static_cast<std::ptrdiff_t>(mid),
                                            box.colors.end())};
        box.colors.resize(mid);
        boxes.push_back(std::move(upper));
    }
    // Index 0 is black, which is also the index transparent pixels take. resize pads any unused
    // entries with black.
    std::vector<PaletteColor> palette{{0, 0, 0}};
    for (const Box& box : boxes) {
        palette.push_back(Average(box));
    }
    palette.resize(256);
    return palette;
}

std::vector<std::uint8_t> EncodeIcon(const std::array<RgbaImage, 3>& sizes48_32_16) {
    std::vector<std::vector<std::uint8_t>> images;
    std::vector<int> bits;
    for (const RgbaImage& image : sizes48_32_16) {
        // Only the entries in kStandard16Used can be picked, though all 16 are written to the
        // table.
        images.push_back(PaletteImage(image, 4, kStandard16, kStandard16Used));
        bits.push_back(4);
    }
    for (const RgbaImage& image : sizes48_32_16) {
        const std::vector<PaletteColor> palette = IconPalette256(image);
        // Every index is a candidate, including the padded blacks; a tie with black keeps index 0,
        // because it comes first.
        std::vector<int> all(palette.size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            all[k] = static_cast<int>(k);
        }
        images.push_back(PaletteImage(image, 8, palette, all));
        bits.push_back(8);
    }
    for (const RgbaImage& image : sizes48_32_16) {
        images.push_back(TrueColorImage(image));
        bits.push_back(32);
    }
    std::vector<std::uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and the 16-byte entries: for nine images, 6 + 144
    // = 150.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Each of the three loops appended the sizes in the order 48, 32, 16, so i % 3 recovers
        // the size of image i.
        const int size = sizes48_32_16[i % 3].width;
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size));
        // The colour count is 16 for the 4-bit images and 0 for the others, followed by a reserved
        // 0, 1 plane and the bit count.
        out.push_back(static_cast<std::uint8_t>(bits[i] == 4 ? 16 : 0));
        out.push_back(0);
        PutU16(out, 1);
        PutU16(out, static_cast<unsigned>(bits[i]));
        PutU32(out, static_cast<std::uint32_t>(images[i].size()));
        PutU32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    // Images are appended in directory order, so the offsets written above match their positions.
    for (const auto& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

}  // namespace teklo::artgen
