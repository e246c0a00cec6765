#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "art/jpeg_decoder.h"
#include "art/pixel_image.h"

namespace teklo::art {

// A JPEG picture as a picture control holds it: loaded with its size known
// from the frame header, decoded at its first draw and kept from then on.
class JpegPicture {
  public:
    // Keeps a copy of `stream` and reads its header only. Fails with
    // "JPEG error #N" when the header cannot be read or holds no image.
    static std::variant<JpegPicture, std::string> Load(std::span<const std::uint8_t> stream,
                                                       const DecodeSettings& settings);

    int Width() const { return m_width; }    // pixels, from the frame header
    int Height() const { return m_height; }  // pixels, from the frame header

    struct Drawable {
        const PixelImage& image;
        std::optional<std::string> error;  // set only by the call whose decode failed
    };

    // The picture's image, decoded by the first call and reused by every
    // later one. A decode that fails is not tried again: its error is
    // returned by that call, and the image keeps the rows decoded before the
    // failure with white below them (see DecodeJpeg).
    Drawable Decoded();

    bool IsDecoded() const { return m_image.has_value(); }
    int DecodeCount() const { return m_decodeCount; }  // decodes run so far: 0 or 1

  private:
    JpegPicture(std::vector<std::uint8_t> stream, JpegHeader header, DecodeSettings settings);

    std::vector<std::uint8_t> m_stream;
    int m_width = 0;   // pixels
    int m_height = 0;  // pixels
    DecodeSettings m_settings;
    std::optional<PixelImage> m_image;
    int m_decodeCount = 0;
};

}  // namespace teklo::art
