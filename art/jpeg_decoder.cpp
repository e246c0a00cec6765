#include "art/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "art/jpeg_api.h"

#include <jerror.h>

namespace teklo::art {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return. We leave its C frames with longjmp to the step that called it;
// no C++ exception ever crosses libjpeg.
struct ErrorSink {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is ours too
    std::jmp_buf jump;
};

void LeaveLibjpeg(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorSink*>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped.
void DropMessage(j_common_ptr, int) {}
void DropOutput(j_common_ptr) {}

// One decoder with its error handler. The struct is zeroed before
// jpeg_create_decompress, so destroying it is safe at every stage.
class Decompressor {
  public:
    explicit Decompressor(const JpegApi& library) : api(library) {
        info.err = api.StdError(&sink.manager);
        sink.manager.error_exit = LeaveLibjpeg;
        sink.manager.emit_message = DropMessage;
        sink.manager.output_message = DropOutput;
    }
    ~Decompressor() { api.DestroyDecompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    std::string Error() const {
        char text[32];
        std::snprintf(text, sizeof text, "JPEG error #%d", sink.manager.msg_code);
        return text;
    }

    const JpegApi& api;
    jpeg_decompress_struct info{};
    ErrorSink sink{};
};

// The steps below are the only places that call libjpeg. Each holds no
// object with a destructor between its setjmp and libjpeg's longjmp, and
// returns false when libjpeg left it with an error.

bool OpenStream(Decompressor* d, const std::uint8_t* data, std::size_t size) {
    if (setjmp(d->sink.jump)) {
        return false;
    }
    d->api.CreateDecompress(&d->info, JPEG_LIB_VERSION, sizeof d->info);
    d->api.MemSrc(&d->info, data, static_cast<unsigned long>(size));
    d->api.ReadHeader(&d->info, TRUE);
    return true;
}

// Hands libjpeg the colours to dither to, in its image pool, which lives
// until the decode ends.
bool UseColormap(Decompressor* d, const std::vector<Rgb>& colors) {
    if (setjmp(d->sink.jump)) {
        return false;
    }
    j_decompress_ptr info = &d->info;
    const auto count = static_cast<JDIMENSION>(std::min<std::size_t>(colors.size(), 256));
    JSAMPARRAY map =
        (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, count, 3);
    for (JDIMENSION i = 0; i < count; ++i) {
        map[0][i] = colors[i].r;
        map[1][i] = colors[i].g;
        map[2][i] = colors[i].b;
    }
    info->colormap = map;
    info->actual_number_of_colors = static_cast<int>(count);
    return true;
}

// `components` is what the rows are sized for: 1 for indices or grey, 3
// for RGB. libjpeg never delivers another count for the settings used, but
// the row buffers rely on it, so it is checked rather than assumed.
bool StartDecompress(Decompressor* d, int components) {
    if (setjmp(d->sink.jump)) {
        return false;
    }
    j_decompress_ptr info = &d->info;
    if (std::uint64_t{info->image_width} * info->image_height > kMaxDecodedPixels) {
        ERREXIT1(info, JERR_IMAGE_TOO_BIG, 4096);
    }
    d->api.StartDecompress(info);
    if (info->output_components != components) {
        ERREXIT(info, JERR_CONVERSION_NOTIMPL);
    }
    return true;
}

// Where red, green, blue and the pad byte go within a 32-bit pixel.
struct ByteOrder {
    int r, g, b, x;
};

constexpr ByteOrder OrderOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bgrx:
            return {2, 1, 0, 3};
        case PixelFormat::Rgbx:
            return {0, 1, 2, 3};
        case PixelFormat::Xrgb:
            return {1, 2, 3, 0};
        case PixelFormat::Xbgr:
            return {3, 2, 1, 0};
        case PixelFormat::Indexed8:
            break;
    }
    return {2, 1, 0, 3};
}

// Turns one row of libjpeg's R, G, B samples into 32-bit pixels.
void ExpandRow(const JSAMPLE* rgb, std::uint8_t* out, JDIMENSION width, PixelFormat format) {
    const ByteOrder order = OrderOf(format);
    for (JDIMENSION x = 0; x < width; ++x, rgb += 3, out += 4) {
        out[order.r] = rgb[0];
        out[order.g] = rgb[1];
        out[order.b] = rgb[2];
        out[order.x] = 0xFF;
    }
}

// Reads every row from the top into `out`. One-byte rows go straight in;
// three-byte rows pass through `scratch` and are expanded to `format`.
bool ReadRows(Decompressor* d, std::uint8_t* out, std::size_t stride, JSAMPLE* scratch,
              PixelFormat format) {
    if (setjmp(d->sink.jump)) {
        return false;
    }
    j_decompress_ptr info = &d->info;
    while (info->output_scanline < info->output_height) {
        std::uint8_t* row = out + std::size_t{info->output_scanline} * stride;
        JSAMPROW target = info->output_components == 1 ? row : scratch;
        if (d->api.ReadScanlines(info, &target, 1) != 1) {
            // A suspending source never happens with a memory source; stop
            // rather than spin if it ever does.
            ERREXIT(info, JERR_INPUT_EMPTY);
        }
        if (info->output_components != 1) {
            ExpandRow(scratch, row, info->output_width, format);
        }
    }
    return true;
}

bool FinishDecompress(Decompressor* d) {
    if (setjmp(d->sink.jump)) {
        return false;
    }
    d->api.FinishDecompress(&d->info);
    return true;
}

constexpr Rgb kWhite{255, 255, 255};

std::vector<Rgb> GreyPalette() {
    std::vector<Rgb> palette(256);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        palette[i] = {v, v, v};
    }
    return palette;
}

// Paints rows [from, height) white: the part of a picture a failed decode
// never reached.
void FillWhiteFrom(PixelImage& image, int from) {
    if (from >= image.height) {
        return;
    }
    const std::size_t begin = static_cast<std::size_t>(from) * image.Stride();
    if (image.format != PixelFormat::Indexed8) {
        std::fill(image.pixels.begin() + static_cast<std::ptrdiff_t>(begin), image.pixels.end(),
                  std::uint8_t{0xFF});
        return;
    }
    auto white = std::find(image.palette.begin(), image.palette.end(), kWhite);
    if (white == image.palette.end()) {
        image.palette.push_back(kWhite);
        white = image.palette.end() - 1;
    }
    std::fill(image.pixels.begin() + static_cast<std::ptrdiff_t>(begin), image.pixels.end(),
              static_cast<std::uint8_t>(white - image.palette.begin()));
}

}  // namespace

DecodeSettings SettingsForDisplay(int depth, PixelFormat trueColorFormat) {
    return {depth <= 8, trueColorFormat};
}

std::variant<JpegHeader, std::string> ReadJpegHeader(std::span<const std::uint8_t> stream,
                                                     JpegLibrary& library) {
    const auto api = library.Functions();
    if (const auto* error = std::get_if<std::string>(&api)) {
        return *error;
    }
    Decompressor d(*std::get<const JpegApi*>(api));
    if (!OpenStream(&d, stream.data(), stream.size())) {
        return d.Error();
    }
    return JpegHeader{static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height),
                      d.info.num_components};
}

JpegDecodeResult DecodeJpeg(std::span<const std::uint8_t> stream, const DecodeSettings& settings) {
    JpegDecodeResult result;
    const auto api = settings.library->Functions();
    if (const auto* error = std::get_if<std::string>(&api)) {
        result.error = *error;
        return result;
    }
    Decompressor d(*std::get<const JpegApi*>(api));
    if (!OpenStream(&d, stream.data(), stream.size())) {
        result.error = d.Error();
        return result;
    }
    jpeg_decompress_struct& info = d.info;
    // The size of the frame read here is the picture's size for good: a
    // later frame header that libjpeg meets while it gathers the scans of a
    // progressive stream overwrites the decoder's fields before it fails.
    const JDIMENSION width = info.image_width;
    const JDIMENSION height = info.image_height;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool quantise = settings.paletteDisplay && !grey;
    const PixelFormat format = grey || quantise ? PixelFormat::Indexed8 : settings.trueColorFormat;

    info.scale_num = 1;
    info.scale_denom = 1;
    // libjpeg picks RGB for YCbCr and grey for one component; anything else
    // is asked for RGB and fails in libjpeg if it cannot be converted.
    if (!grey) {
        info.out_color_space = JCS_RGB;
    }
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.buffered_image = FALSE;
    info.quantize_colors = quantise ? TRUE : FALSE;
    bool started = true;
    if (quantise) {
        info.desired_number_of_colors = 236;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
        if (settings.palette && !settings.palette->empty()) {
            started = UseColormap(&d, *settings.palette);
        }
    }

    if (!started || !StartDecompress(&d, format == PixelFormat::Indexed8 ? 1 : 3)) {
        if (std::uint64_t{width} * height <= kMaxDecodedPixels) {
            result.image = WhiteImage(static_cast<int>(width), static_cast<int>(height), format);
        }
        result.error = d.Error();
        return result;
    }

    PixelImage& image = result.image;
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.format = format;
    image.pixels.assign(static_cast<std::size_t>(image.Stride()) * image.height, 0);
    if (grey) {
        image.palette = GreyPalette();
    } else if (quantise) {
        // The colour map lives in libjpeg's image pool until the decode ends.
        for (int i = 0; i < info.actual_number_of_colors; ++i) {
            image.palette.push_back(
                {info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]});
        }
    }
    std::vector<JSAMPLE> scratch(std::size_t{info.output_width} * 3);

    if (!ReadRows(&d, image.pixels.data(), static_cast<std::size_t>(image.Stride()), scratch.data(),
                  format)) {
        FillWhiteFrom(image, static_cast<int>(info.output_scanline));
        result.error = d.Error();
        return result;
    }
    if (!FinishDecompress(&d)) {
        result.error = d.Error();
    }
    return result;
}

}  // namespace teklo::art
