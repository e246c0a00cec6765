// Writes seeds that the carried pictures do not give as they are: a skin
// picture encoded again as grey, progressive and CMYK JPEG streams, and the
// menu picture stored again at every depth and row order a BMP can have.
//
//   fuzz_seed_maker jpeg|bmp FOLDER
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "art/bmp_reader.h"
#include "art/embedded_streams.h"
#include "art/jpeg_decoder.h"
#include "tests/art/bitmap_fixture.h"
#include "tests/art/jpeg_fixture.h"

namespace {

namespace art = teklo::art;
using teklo::Rgb;

// An open that fails leaves the stream false, so the write does nothing and the function returns
// false.
bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool MakeJpegSeeds(const std::string& folder) {
    // The embedded picture is decoded to RGBX pixels, which are the source for every re-encoding.
    const art::JpegDecodeResult decoded =
        art::DecodeJpeg(art::FindEmbeddedStream("picture1.jpg"), {false, art::PixelFormat::Rgbx});
    // A width of zero is treated as a failed decode even without an error.
    if (decoded.error || decoded.image.width == 0) {
        std::fprintf(stderr, "picture1.jpg does not decode\n");
        return false;
    }
    const art::PixelImage& image = decoded.image;
    // Captures `image` by reference; `decoded` outlives every EncodeJpeg call below.
    const auto pixel = [&](int x, int y) { return image.At(x, y); };
    struct Variant {
        const char* name;
        art::testing::FixtureOptions options;
    };
    const Variant variants[] = {
        {"grey.jpg", {.grey = true}},
        {"grey_progressive.jpg", {.grey = true, .progressive = true}},
        {"progressive.jpg", {.progressive = true}},
        {"cmyk.jpg", {.cmyk = true}},
        {"best_quality.jpg", {.quality = 100}},
    };
    // `v` is a copy, so setting its size leaves the table unchanged. Each variant is encoded at
    // the decoded picture's width and height.
    for (Variant v : variants) {
        v.options.width = image.width;
        v.options.height = image.height;
        if (!Write(folder + "/" + v.name, art::testing::EncodeJpeg(v.options, pixel))) {
            return false;
        }
    }
    return true;
}

bool MakeBmpSeeds(const std::string& folder) {
    const auto read = art::ReadBmp(art::FindEmbeddedStream("menu.bmp"));
    const auto* image = std::get_if<art::RgbImage>(&read);
    if (image == nullptr) {
        std::fprintf(stderr, "menu.bmp does not read\n");
        return false;
    }
    // Five depths times two row orders give ten files.
    for (const int bits : {1, 4, 8, 24, 32}) {
        for (const bool topDown : {false, true}) {
            art::testing::DibFixture dib;
            dib.width = image->width;
            dib.height = image->height;
            dib.bitCount = bits;
            dib.topDown = topDown;
            dib.colour = [&](int x, int y) { return image->At(x, y); };
            if (bits <= 8) {
                // Greys: the index is the pixel's brightness at this depth.
                const int levels = 1 << bits;
                for (int i = 0; i < levels; ++i) {
                    // Palette entries spread evenly from 0 to 255. For example, at 4 bits there
                    // are 16 levels and entry 1 is 1*255/15 = 17, while entry 15 is 255.
                    const auto v = static_cast<std::uint8_t>(i * 255 / (levels - 1));
                    dib.palette.push_back({v, v, v});
                }
                dib.index = [&, bits](int x, int y) {
                    const Rgb c = image->At(x, y);
                    // The channel mean keeps its top `bits` bits. For example, a mean of 200 at 4
                    // bits is 200 >> 4 = 12, the palette grey 204; at 1 bit it is 200 >> 7 = 1,
                    // white.
                    return ((c.r + c.g + c.b) / 3) >> (8 - bits);
                };
            }
            const std::string name =
                "menu_" + std::to_string(bits) + (topDown ? "_top_down.bmp" : ".bmp");
            if (!Write(folder + "/" + name, art::testing::MakeBmp(dib))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s jpeg|bmp FOLDER\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    // An unknown kind makes nothing and exits with 1; a wrong argument count exits with 2.
    const bool made = kind == "jpeg"  ? MakeJpegSeeds(argv[2])
                      : kind == "bmp" ? MakeBmpSeeds(argv[2])
                                      : false;
    return made ? 0 : 1;
}
