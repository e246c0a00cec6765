#pragma once

#include <cstdint>
#include <span>

namespace teklo::art {

// The carried streams by their role. Each is empty when the program was
// built without that file.
std::span<const std::uint8_t> SkinPictureStream(int skin);  // skin 1 to 10; JPEG
std::span<const std::uint8_t> ClosePictureStream();         // JPEG, 16 x 16
std::span<const std::uint8_t> MenuPictureStream();          // BMP, 32 x 32
std::span<const std::uint8_t> IconStream();                 // icon group of nine images

}  // namespace teklo::art
