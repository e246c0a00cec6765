#include "art/jpeg_picture.h"

#include <utility>

namespace teklo::art {

std::variant<JpegPicture, std::string> JpegPicture::Load(std::span<const std::uint8_t> stream,
                                                         const DecodeSettings& settings) {
    std::vector<std::uint8_t> copy(stream.begin(), stream.end());
    auto header = ReadJpegHeader(copy);
    if (auto* error = std::get_if<std::string>(&header)) {
        return std::move(*error);
    }
    return JpegPicture(std::move(copy), std::get<JpegHeader>(header), settings);
}

JpegPicture::JpegPicture(std::vector<std::uint8_t> stream, JpegHeader header,
                         DecodeSettings settings)
    : m_stream(std::move(stream)),
      m_width(header.width),
      m_height(header.height),
      m_settings(settings) {}

JpegPicture::Drawable JpegPicture::Decoded() {
    if (m_image) {
        return {*m_image, std::nullopt};
    }
    ++m_decodeCount;
    JpegDecodeResult result = DecodeJpeg(m_stream, m_settings);
    m_image = std::move(result.image);
    return {*m_image, std::move(result.error)};
}

}  // namespace teklo::art
