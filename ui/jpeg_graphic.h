#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "art/jpeg_decoder.h"
#include "art/jpeg_picture.h"
#include "picture.h"
#include "scaling.h"

namespace teklo::ui {

// A JPEG picture in a picture control: its size comes from the stream's
// frame header, its pixels from libjpeg whenever the drawing layer asks. A
// picture shown at another scale than its own is resampled smoothly after
// each decode; neither the decoded nor the resampled pixels are kept.
class TJpegGraphic final : public TPicture {
  public:
    explicit TJpegGraphic(art::JpegPicture jpeg, TScale scale = {})
        : m_jpeg(std::move(jpeg)),
          m_scale(scale),
          m_width(scale.Apply(m_jpeg.Width())),
          m_height(scale.Apply(m_jpeg.Height())) {}

    // Reads the stream's header only; throws Exception with the decoder's
    // message ("JPEG error #N") when it cannot be read or holds no image.
    // The picture keeps a view of `stream`, which must outlive it (see
    // art::JpegPicture::Load).
    static std::unique_ptr<TJpegGraphic> Load(std::span<const std::uint8_t> stream,
                                              const art::DecodeSettings& settings,
                                              TScale scale = {});

    // The size at the picture's scale, worked out once: every paint asks
    // for it, of every picture shown.
    int Width() const override { return m_width; }    // pixels
    int Height() const override { return m_height; }  // pixels
    Decoded Decode() override;

    const art::JpegPicture& Jpeg() const { return m_jpeg; }

  private:
    art::JpegPicture m_jpeg;
    TScale m_scale;
    int m_width;   // pixels
    int m_height;  // pixels
};

}  // namespace teklo::ui
