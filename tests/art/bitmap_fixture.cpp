/*
 * Builds uncompressed bitmaps byte by byte from a DibFixture so reader tests can feed exact,
 * hand-checked streams. MakeDib writes the 40-byte information header, the colour table and the
 * padded pixel rows, plus an AND mask when the fixture is an icon image. MakeBmp puts the 14-byte
 * file header in front of MakeDib's bytes, and MakeIco puts an icon directory in front of several
 * of them. The pixel callbacks are asked with rows counted from the top, whatever order the rows
 * are stored in.
 */
#include "tests/art/bitmap_fixture.h"

namespace teklo::art::testing {

// Writes the low byte at `at` and the next byte after it. `at` goes through vector::at, so a write
// past the end throws std::out_of_range instead of growing the vector. Bits above the low 16 are
// dropped.
void PutLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out.at(at) = static_cast<std::uint8_t>(value);
    out.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

// Low half first, so the four bytes come out least significant first.
void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    PutLe16(out, at, value & 0xFFFF);
    PutLe16(out, at + 2, value >> 16);
}

namespace {

// Each row's length in bytes, rounded up to a multiple of four. Width 5 at 24 bits is 120 bits,
// and (120 + 31) / 32 * 4 = 16 bytes, the last one padding.
std::size_t Stride(int width, int bits) {
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

}  // namespace

std::vector<std::uint8_t> MakeDib(const DibFixture& dib) {
    const bool icon = static_cast<bool>(dib.masked);
    const std::size_t stride = Stride(dib.width, dib.bitCount);
    const std::size_t maskStride = Stride(dib.width, 1);
    // Header plus four bytes per table entry. The fourth byte of each entry and the compression
    // field at 16 stay 0.
    std::vector<std::uint8_t> out(40 + dib.palette.size() * 4);
    PutLe32(out, 0, 40);
    PutLe32(out, 4, static_cast<std::uint32_t>(dib.width));
    // An icon image's header counts the colour rows and the mask rows together, so its height is
    // doubled.
    const int rows = icon ? 2 * dib.height : dib.height;
    // A negative height marks the rows as stored top-down.
    PutLe32(out, 8, static_cast<std::uint32_t>(dib.topDown ? -rows : rows));
    PutLe16(out, 12, 1);
    PutLe16(out, 14, static_cast<std::uint32_t>(dib.bitCount));
    // Counts the colour rows only, not the mask.
    PutLe32(out, 20, static_cast<std::uint32_t>(stride * dib.height));
    PutLe32(out, 24, 3780);
    PutLe32(out, 28, 3780);
    PutLe32(out, 32, static_cast<std::uint32_t>(dib.palette.size()));
    for (std::size_t i = 0; i < dib.palette.size(); ++i) {
        out[40 + 4 * i] = dib.palette[i].b;
        out[40 + 4 * i + 1] = dib.palette[i].g;
        out[40 + 4 * i + 2] = dib.palette[i].r;
    }
    for (int stored = 0; stored < dib.height; ++stored) {
        // Bottom-up storage writes the fixture's last row first.
        const int y = dib.topDown ? stored : dib.height - 1 - stored;
        std::vector<std::uint8_t> row(stride);
        for (int x = 0; x < dib.width; ++x) {
            if (dib.bitCount >= 24) {
                const Rgb c = dib.colour(x, y);
                const std::size_t at = static_cast<std::size_t>(x) * (dib.bitCount / 8);
                row[at] = c.b, row[at + 1] = c.g, row[at + 2] = c.r;
                if (dib.bitCount == 32) {
                    row[at + 3] = dib.alpha(x, y);
                }
            } else {
                // Indices are packed from the high bits of each byte. At 4 bits, x = 1 starts at
                // bit 4 and is shifted by 8 - 4 - 4 = 0, which puts it in the low nibble.
                const std::size_t bit = static_cast<std::size_t>(x) * dib.bitCount;
                row[bit / 8] |=
                    static_cast<std::uint8_t>(dib.index(x, y) << (8 - dib.bitCount - bit % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // The mask follows every colour row, in the same row order, one bit per pixel with the highest
    // bit first.
    for (int stored = 0; icon && stored < dib.height; ++stored) {
        const int y = dib.topDown ? stored : dib.height - 1 - stored;
        std::vector<std::uint8_t> row(maskStride);
        for (int x = 0; x < dib.width; ++x) {
            if (dib.masked(x, y)) {
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> MakeBmp(const DibFixture& dib) {
    const std::vector<std::uint8_t> body = MakeDib(dib);
    std::vector<std::uint8_t> out(14);
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out, 2, static_cast<std::uint32_t>(14 + body.size()));
    // The pixels begin right after both headers and the table. A 24-bit 4 x 4 file has no table,
    // so they start at 54.
    PutLe32(out, 10, static_cast<std::uint32_t>(14 + 40 + dib.palette.size() * 4));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> MakeIco(const std::vector<DibFixture>& images) {
    std::vector<std::uint8_t> out(6 + 16 * images.size());
    PutLe16(out, 2, 1);
    PutLe16(out, 4, static_cast<std::uint32_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::vector<std::uint8_t> image = MakeDib(images[i]);
        const std::size_t entry = 6 + 16 * i;
        out[entry] = static_cast<std::uint8_t>(images[i].width);
        out[entry + 1] = static_cast<std::uint8_t>(images[i].height);
        PutLe16(out, entry + 4, 1);
        PutLe16(out, entry + 6, static_cast<std::uint32_t>(images[i].bitCount));
        PutLe32(out, entry + 8, static_cast<std::uint32_t>(image.size()));
        // Taken before the insert, so the entry records where this image's bytes will begin.
        PutLe32(out, entry + 12, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

}  // namespace teklo::art::testing
