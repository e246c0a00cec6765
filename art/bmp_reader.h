#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "art/rgb_image.h"

namespace teklo::art {

inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";

// Reads a whole BMP file: uncompressed, 1, 4, 8, 24 or 32 bits per pixel,
// rows stored bottom-up or top-down. A stream that is not such a file, or
// whose sizes, offsets and colour table do not fit its bytes, fails with
// kBitmapNotValid; nothing outside `stream` is ever read.
std::variant<RgbImage, std::string> ReadBmp(std::span<const std::uint8_t> stream);

}  // namespace teklo::art
