#include "tests/art/jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace teklo::art::testing {
namespace {

// The compressor and the buffer jpeg_mem_dest allocates, released together.
struct Compressor {
    Compressor() {
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
    }
    ~Compressor() {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const FixtureOptions& options,
                                     const std::function<Rgb(int x, int y)>& pixel) {
    Compressor c;
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    c.info.image_width = static_cast<JDIMENSION>(options.width);
    c.info.image_height = static_cast<JDIMENSION>(options.height);
    c.info.input_components = options.grey ? 1 : 3;
    c.info.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, options.quality, TRUE);
    if (options.progressive) {
        jpeg_simple_progression(&c.info);
    }
    jpeg_start_compress(&c.info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(options.width) * c.info.input_components);
    while (c.info.next_scanline < c.info.image_height) {
        const int y = static_cast<int>(c.info.next_scanline);
        for (int x = 0; x < options.width; ++x) {
            const Rgb p = pixel(x, y);
            if (options.grey) {
                row[x] = p.g;
            } else {
                row[3 * x] = p.r;
                row[3 * x + 1] = p.g;
                row[3 * x + 2] = p.b;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c.info, rows, 1);
    }
    jpeg_finish_compress(&c.info);
    return {c.buffer, c.buffer + c.size};
}

}  // namespace teklo::art::testing
