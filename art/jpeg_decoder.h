#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "art/jpeg_library.h"
#include "art/pixel_image.h"

namespace teklo::art {

// What the display asks of decoded pictures, chosen once at start, and the
// decoder they share.
struct DecodeSettings {
    bool paletteDisplay = false;                      // 8 bits per pixel or fewer
    PixelFormat trueColorFormat = PixelFormat::Bgrx;  // used when not a palette display
    // Never null. Copies of the settings (each picture keeps one) share it;
    // settings made anew, as each display makes its own, have their own.
    std::shared_ptr<JpegLibrary> library = std::make_shared<JpegLibrary>();
    // On a palette display, the colours the display holds for pictures, at
    // most 256: colour pictures are dithered to them. Null or empty: each
    // picture is quantised to colours of its own.
    std::shared_ptr<const std::vector<Rgb>> palette = nullptr;
};

// `depth` is the display's bits per pixel times its colour planes.
DecodeSettings SettingsForDisplay(int depth, PixelFormat trueColorFormat);

struct JpegHeader {
    int width = 0;       // pixels
    int height = 0;      // pixels
    int components = 0;  // 1 for grey, 3 for YCbCr
};

// Reads a stream as far as its frame header, an image required, with
// `library`, which it loads when it is not loaded and leaves loaded. Fails
// with "JPEG error #N", N being libjpeg's message code, or with the reason
// the library cannot be loaded.
std::variant<JpegHeader, std::string> ReadJpegHeader(std::span<const std::uint8_t> stream,
                                                     JpegLibrary& library);

struct JpegDecodeResult {
    // On success the whole picture. After a failure the rows libjpeg
    // delivered before it, the rest white, always at the size of the first
    // frame header; 0 x 0 when the header could not be read or the frame is
    // larger than kMaxDecodedPixels.
    PixelImage image;
    std::optional<std::string> error;  // "JPEG error #N"
};

// Decodes a whole stream at full size with the floating-point inverse DCT,
// fancy upsampling and block smoothing. A grey stream gives an Indexed8
// image with 256 greys on every display; a colour stream gives
// `settings.trueColorFormat`, or on a palette display an Indexed8 image
// dithered with Floyd-Steinberg's method: to `settings.palette` when there
// is one, else to at most 236 colours of its own, chosen in a first pass.
// The settings' library is loaded when it is not, and left loaded.
JpegDecodeResult DecodeJpeg(std::span<const std::uint8_t> stream, const DecodeSettings& settings);

// The largest picture, in pixels, that DecodeJpeg makes an image for; a
// larger frame fails with libjpeg's "image too big" code.
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{4096} * 4096;

}  // namespace teklo::art
