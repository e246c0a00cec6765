#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "art/jpeg_decoder.h"
#include "art/pixel_image.h"

namespace teklo::art {

// A JPEG picture as a picture control holds it: loaded with its size known
// from the frame header, decoded when its pixels are asked for. It keeps
// no pixels: the drawing layer keeps its own copy of a decoded picture and
// asks again only when it has lost that copy.
class JpegPicture {
  public:
    // Reads the header of `stream` only. The picture keeps a view of the
    // stream, not a copy: the bytes must stay alive and unchanged for as
    // long as the picture lives (the carried streams are part of the
    // program and live as long as it runs). The header is read with the
    // settings' library, which the picture then shares and leaves loaded.
    // Fails with "JPEG error #N" when the header cannot be read or holds no
    // image.
    static std::variant<JpegPicture, std::string> Load(std::span<const std::uint8_t> stream,
                                                       const DecodeSettings& settings);

    int Width() const { return m_width; }    // pixels, from the frame header
    int Height() const { return m_height; }  // pixels, from the frame header

    // Decodes the whole stream and hands the image over; every call decodes
    // anew. A stream that fails to decode gives the rows decoded before the
    // failure with white below them (see DecodeJpeg), the same at every
    // call; its error comes only with the first call, so it is reported
    // once however often the picture is decoded. The shared library is let
    // go after the decode.
    JpegDecodeResult Decode();

    int DecodeCount() const { return m_decodeCount; }  // decodes run so far

  private:
    JpegPicture(std::span<const std::uint8_t> stream, JpegHeader header, DecodeSettings settings);

    std::span<const std::uint8_t> m_stream;  // not owned: see Load
    int m_width = 0;                         // pixels
    int m_height = 0;                        // pixels
    DecodeSettings m_settings;               // with the library it shares
    int m_decodeCount = 0;
    bool m_errorReported = false;
};

}  // namespace teklo::art
