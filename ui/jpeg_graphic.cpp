#include "jpeg_graphic.h"

#include <string>
#include <variant>

#include "exceptions.h"

namespace teklo::ui {

std::unique_ptr<TJpegGraphic> TJpegGraphic::Load(std::span<const std::uint8_t> stream,
                                                 const art::DecodeSettings& settings) {
    auto loaded = art::JpegPicture::Load(stream, settings);
    if (auto* error = std::get_if<std::string>(&loaded)) {
        throw Exception(*error);
    }
    return std::make_unique<TJpegGraphic>(std::get<art::JpegPicture>(std::move(loaded)));
}

TPicture::Decoded TJpegGraphic::Image() {
    auto drawable = m_jpeg.Decoded();
    return {drawable.image, std::move(drawable.error)};
}

}  // namespace teklo::ui
