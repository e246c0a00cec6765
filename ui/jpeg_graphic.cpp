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
    if (auto* error = std::get_if<std::string>(&loaded)) {
        throw Exception(*error);
    }
    return std::make_unique<TJpegGraphic>(std::get<art::JpegPicture>(std::move(loaded)), scale);
}

TPicture::Decoded TJpegGraphic::Image() {
    auto drawable = m_jpeg.Decoded();
    if (m_scale.IsOne()) {
        return {drawable.image, std::move(drawable.error)};
    }
    if (!m_scaled) {
        m_scaled = art::ResizeImage(drawable.image, Width(), Height());
    }
    return {*m_scaled, std::move(drawable.error)};
}

}  // namespace teklo::ui
