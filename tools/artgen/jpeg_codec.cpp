#include "jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace teklo::artgen {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return. OnFatal leaves libjpeg's C frames with longjmp to the step that
// called it; no C++ exception ever crosses libjpeg.
struct ErrorManager {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is ours too
    std::jmp_buf jump;
    int code;
};

void OnFatal(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->code = manager->pub.msg_code;
    std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

void InstallErrorManager(jpeg_error_mgr** err, ErrorManager* manager) {
    *err = jpeg_std_error(&manager->pub);
    manager->pub.error_exit = OnFatal;
    manager->pub.emit_message = OnMessage;
}

std::string ErrorText(const ErrorManager& manager) {
    return "JPEG error #" + std::to_string(manager.code);
}

// A destination that collects the stream in a vector. libjpeg calls these
// from its own frames, so nothing may throw through them: a failed
// allocation becomes a libjpeg error instead.
struct VectorDestination {
    jpeg_destination_mgr pub;  // first, so libjpeg's pointer to it is ours too
    std::vector<std::uint8_t>* bytes;
};

constexpr std::size_t kDestinationChunk = 64 * 1024;

// Makes room for `grow` more bytes after the first `used` ones and points
// libjpeg at them. False when the memory is not there.
bool OfferSpace(VectorDestination* dest, std::size_t used, std::size_t grow) {
    try {
        dest->bytes->resize(used + grow);
    } catch (const std::bad_alloc&) {
        return false;
    }
    dest->pub.next_output_byte = dest->bytes->data() + used;
    dest->pub.free_in_buffer = grow;
    return true;
}

void StartDestination(j_compress_ptr info) {
    auto* dest = reinterpret_cast<VectorDestination*>(info->dest);
    if (!OfferSpace(dest, 0, kDestinationChunk)) {
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
    }
}

// Called when the offered space is full: all of it holds stream bytes.
boolean GrowDestination(j_compress_ptr info) {
    auto* dest = reinterpret_cast<VectorDestination*>(info->dest);
    const std::size_t used = dest->bytes->size();
    if (!OfferSpace(dest, used, used)) {
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
    }
    return TRUE;
}

// Trims the vector to the bytes libjpeg wrote.
void TermDestination(j_compress_ptr info) {
    auto* dest = reinterpret_cast<VectorDestination*>(info->dest);
    dest->bytes->resize(dest->bytes->size() - dest->pub.free_in_buffer);
}

// One encoder with its error handler and the stream it writes. The struct
// is zeroed before jpeg_create_compress, so destroying it is safe at every
// stage.
class Compressor {
  public:
    Compressor() {
        InstallErrorManager(&info.err, &error);
        destination.pub.init_destination = StartDestination;
        destination.pub.empty_output_buffer = GrowDestination;
        destination.pub.term_destination = TermDestination;
        destination.bytes = &stream;
    }
    ~Compressor() { jpeg_destroy_compress(&info); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct info{};
    ErrorManager error{};
    VectorDestination destination{};
    std::vector<std::uint8_t> stream;
};

// One decoder with its error handler, zeroed like the encoder.
class Decompressor {
  public:
    Decompressor() { InstallErrorManager(&info.err, &error); }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct info{};
    ErrorManager error{};
};

// The steps below are the only places that call libjpeg. Each holds no
// object with a destructor between its setjmp and libjpeg's longjmp, and
// returns false when libjpeg left it with an error.

bool Compress(Compressor* c, const std::uint8_t* rgb, int width, int height, int quality,
              int density) {
    if (setjmp(c->error.jump) != 0) {
        return false;
    }
    j_compress_ptr cinfo = &c->info;
    jpeg_create_compress(cinfo);
    cinfo->dest = &c->destination.pub;
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    cinfo->optimize_coding = FALSE;
    cinfo->write_JFIF_header = TRUE;
    cinfo->JFIF_major_version = 1;
    cinfo->JFIF_minor_version = 1;
    cinfo->density_unit = 1;
    cinfo->X_density = static_cast<UINT16>(density);
    cinfo->Y_density = static_cast<UINT16>(density);
    cinfo->write_Adobe_marker = FALSE;
    cinfo->restart_interval = 0;
    cinfo->restart_in_rows = 0;
    cinfo->dct_method = JDCT_ISLOW;
    jpeg_start_compress(cinfo, TRUE);
    const auto stride = static_cast<std::size_t>(width) * 3;
    while (cinfo->next_scanline < cinfo->image_height) {
        auto* row = const_cast<JSAMPLE*>(rgb + cinfo->next_scanline * stride);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

bool StartDecompress(Decompressor* d, const std::uint8_t* data, std::size_t size) {
    if (setjmp(d->error.jump) != 0) {
        return false;
    }
    j_decompress_ptr cinfo = &d->info;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    cinfo->out_color_space = JCS_RGB;
    cinfo->dct_method = JDCT_FLOAT;
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->do_block_smoothing = TRUE;
    cinfo->buffered_image = FALSE;
    cinfo->quantize_colors = FALSE;
    jpeg_start_decompress(cinfo);
    return true;
}

// Reads every row from the top into `out`, `stride` bytes apart, and ends
// the decode.
bool ReadRows(Decompressor* d, std::uint8_t* out, std::size_t stride) {
    if (setjmp(d->error.jump) != 0) {
        return false;
    }
    j_decompress_ptr cinfo = &d->info;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out + cinfo->output_scanline * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality, int density) {
    Compressor c;
    if (!Compress(&c, image.rgb.data(), image.width, image.height, quality, density)) {
        throw std::runtime_error(ErrorText(c.error));
    }
    return std::move(c.stream);
}

RgbImage DecodeJpeg(std::span<const std::uint8_t> stream) {
    Decompressor d;
    if (!StartDecompress(&d, stream.data(), stream.size())) {
        throw std::runtime_error(ErrorText(d.error));
    }
    RgbImage image;
    image.width = static_cast<int>(d.info.output_width);
    image.height = static_cast<int>(d.info.output_height);
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    if (!ReadRows(&d, image.rgb.data(), static_cast<std::size_t>(image.width) * 3)) {
        throw std::runtime_error(ErrorText(d.error));
    }
    return image;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace teklo::artgen
