/*
 * Builds JPEG test streams and reference decodes by driving libjpeg directly. EncodeJpeg asks a
 * pixel function for each pixel, row by row from the top, packs the row as grey, CMYK or RGB
 * samples and returns the compressed bytes. DecodeReference runs a stream back through libjpeg
 * with the chosen DCT, upsampling and quantisation, and returns the rows and any colour map. Each
 * function keeps libjpeg's state in a small owner whose destructor tears it down on return.
 */
#include "tests/art/jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace teklo::art::testing {
namespace {

// The compressor and the buffer jpeg_mem_dest allocates, released together.
struct Compressor {
    Compressor() {
        // The error manager must be attached before jpeg_create_compress, which uses it. With
        // libjpeg's standard handler, an error ends the process instead of returning here.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
    }
    ~Compressor() {
        jpeg_destroy_compress(&info);
        // jpeg_mem_dest mallocs the output buffer when it is given a null pointer, so it is
        // released with free.
        std::free(buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    // Set by libjpeg to the length of the compressed data when compression finishes.
    unsigned long size = 0;
};

struct Decompressor {
    Decompressor() {
        // As for the compressor, the error manager goes in first. Input comes from the caller's
        // vector, so there is no buffer to free.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
};

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const FixtureOptions& options,
                                     const std::function<Rgb(int x, int y)>& pixel) {
    Compressor c;
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    c.info.image_width = static_cast<JDIMENSION>(options.width);
    c.info.image_height = static_cast<JDIMENSION>(options.height);
    // grey is checked before cmyk, so setting both gives a single grey component.
    c.info.input_components = options.grey ? 1 : options.cmyk ? 4 : 3;
    c.info.in_color_space = options.grey ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it runs.
    // Quality and progression then override parts of those defaults.
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, options.quality, TRUE);
    if (options.progressive) {
        jpeg_simple_progression(&c.info);
    }
    jpeg_start_compress(&c.info, TRUE);
    // One reusable row of width × components samples; for example, 24 RGB pixels take 72 samples.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(options.width) * c.info.input_components);
    // next_scanline advances by one with each jpeg_write_scanlines call, so it serves as the row
    // index y.
    while (c.info.next_scanline < c.info.image_height) {
        const int y = static_cast<int>(c.info.next_scanline);
        for (int x = 0; x < options.width; ++x) {
            const Rgb p = pixel(x, y);
            if (options.grey) {
                // A grey fixture keeps only the green channel of the pixel.
                row[x] = p.g;
            } else if (options.cmyk) {
                // Each channel is stored as 255 minus its value with K left at 0; for example,
                // {250, 240, 10} becomes 5, 15, 245, 0.
                row[4 * x] = static_cast<JSAMPLE>(255 - p.r);
                row[4 * x + 1] = static_cast<JSAMPLE>(255 - p.g);
                row[4 * x + 2] = static_cast<JSAMPLE>(255 - p.b);
                row[4 * x + 3] = 0;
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
    // The bytes are copied into the vector before c's destructor frees the buffer.
    return {c.buffer, c.buffer + c.size};
}

ReferenceImage DecodeReference(const std::vector<std::uint8_t>& stream,
                               const ReferenceOptions& options) {
    Decompressor d;
    jpeg_mem_src(&d.info, stream.data(), static_cast<unsigned long>(stream.size()));
    // jpeg_read_header resets the decompression parameters to defaults, so the choices below must
    // come after it and before jpeg_start_decompress.
    jpeg_read_header(&d.info, TRUE);
    d.info.dct_method = options.floatDct ? JDCT_FLOAT : JDCT_ISLOW;
    d.info.do_fancy_upsampling = options.fancyUpsampling ? TRUE : FALSE;
    if (options.quantise) {
        // With quantisation on, output is one palette index per pixel and the map holds at most
        // 236 entries.
        d.info.quantize_colors = TRUE;
        d.info.desired_number_of_colors = 236;
        d.info.two_pass_quantize = TRUE;
        d.info.dither_mode = options.dither ? JDITHER_FS : JDITHER_NONE;
    }
    jpeg_start_decompress(&d.info);
    ReferenceImage image;
    image.width = static_cast<int>(d.info.output_width);
    image.height = static_cast<int>(d.info.output_height);
    image.components = d.info.output_components;
    // Row length in bytes; for example, 24 × 16 RGB gives a stride of 72 and 1152 samples in all.
    const std::size_t stride = static_cast<std::size_t>(image.width) * image.components;
    image.samples.resize(stride * image.height);
    // The colour map only exists after jpeg_start_decompress. It is stored per channel, as
    // colormap[channel][index].
    for (int i = 0; options.quantise && i < d.info.actual_number_of_colors; ++i) {
        image.colormap.push_back(
            {d.info.colormap[0][i], d.info.colormap[1][i], d.info.colormap[2][i]});
    }
    while (d.info.output_scanline < d.info.output_height) {
        // Each row pointer is taken from output_scanline before the read, so every row lands at
        // its own offset from the top.
        JSAMPROW row = image.samples.data() + stride * d.info.output_scanline;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return image;
}

}  // namespace teklo::art::testing
