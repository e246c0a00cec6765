#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "art/jpeg_decoder.h"
#include "art/jpeg_picture.h"
#include "picture.h"

namespace teklo::ui {

// A JPEG picture in a picture control: its size comes from the stream's
// frame header, its pixels from libjpeg at the first draw.
class TJpegGraphic final : public TPicture {
  public:
    explicit TJpegGraphic(art::JpegPicture jpeg) : m_jpeg(std::move(jpeg)) {}

    // Reads the stream's header only; throws Exception with the decoder's
    // message ("JPEG error #N") when it cannot be read or holds no image.
    static std::unique_ptr<TJpegGraphic> Load(std::span<const std::uint8_t> stream,
                                              const art::DecodeSettings& settings);

    int Width() const override { return m_jpeg.Width(); }
    int Height() const override { return m_jpeg.Height(); }
    Decoded Image() override;

    const art::JpegPicture& Jpeg() const { return m_jpeg; }

  private:
    art::JpegPicture m_jpeg;
};

}  // namespace teklo::ui
