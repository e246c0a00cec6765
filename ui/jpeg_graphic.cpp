/*
 * Load reads only the stream's header and turns a decoder error string into an exception. Decode
 * decodes the whole image each time it is called. At any scale other than one, the image is
 * resized to the stored Width and Height.
 */
#include "jpeg_graphic.h"

#include <string>
#include <variant>

#include "art/pixel_resize.h"
#include "exceptions.h"

namespace teklo::ui {

std::unique_ptr<TJpegGraphic> TJpegGraphic::Load(std::span<const std::uint8_t> stream,
                                                 const art::DecodeSettings& settings,
                                                 TScale scale) {
    auto loaded = art::JpegPicture::Load(stream, settings);
    // `art::JpegPicture::Load` returns either a picture or an error message.
    if (auto* error = std::get_if<std::string>(&loaded)) {
        throw Exception(*error);
    }
    return std::make_unique<TJpegGraphic>(std::get<art::JpegPicture>(std::move(loaded)), scale);
}

TPicture::Decoded TJpegGraphic::Decode() {
    art::JpegDecodeResult decoded = m_jpeg.Decode();
    // The decoder's error is passed on with the image in both cases.
    if (m_scale.IsOne()) {
        return {std::move(decoded.image), std::move(decoded.error)};
    }
    return {art::ResizeImage(decoded.image, Width(), Height()), std::move(decoded.error)};
}

}  // namespace teklo::ui
