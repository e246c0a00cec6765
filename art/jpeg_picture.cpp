/*
 * Holds a view of a JPEG stream together with the size its header gives, and decodes it only on
 * request. Load reads the header with the settings' library and then builds the picture. Decode
 * runs DecodeJpeg, releases the shared library, and passes on only the first error it meets.
 */
#include "art/jpeg_picture.h"

#include <utility>

namespace teklo::art {

std::variant<JpegPicture, std::string> JpegPicture::Load(std::span<const std::uint8_t> stream,
                                                         const DecodeSettings& settings) {
    auto header = ReadJpegHeader(stream, *settings.library);
    if (auto* error = std::get_if<std::string>(&header)) {
        return std::move(*error);
    }
    return JpegPicture(stream, std::get<JpegHeader>(header), settings);
}

JpegPicture::JpegPicture(std::span<const std::uint8_t> stream, JpegHeader header,
                         DecodeSettings settings)
    : m_stream(stream),
      m_width(header.width),
      m_height(header.height),
      m_settings(std::move(settings)) {}

JpegDecodeResult JpegPicture::Decode() {
    // Failed decodes are counted as well.
    ++m_decodeCount;
    JpegDecodeResult result = DecodeJpeg(m_stream, m_settings);
    // Its pixels go to the screen's copy next; the decoder is not needed
    // until a picture is decoded again.
    m_settings.library->Release();
    if (result.error) {
        // The first failure keeps its message and sets the flag; later failures return their image
        // with the error cleared.
        if (m_errorReported) {
            result.error.reset();
        }
        m_errorReported = true;
    }
    return result;
}

}  // namespace teklo::art
