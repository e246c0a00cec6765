#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace teklo::artgen {

// A BMP file of 24 bits per pixel: 14-byte file header, 40-byte information
// header, rows bottom-up in blue, green, red, 3780 pixels per metre, no colour
// table. For the 32 x 32 menu picture that is 3126 bytes.
std::vector<std::uint8_t> EncodeBmp24(const RgbImage& image);

// Little-endian appenders shared by the BMP and ICO writers.
void PutU16(std::vector<std::uint8_t>& out, unsigned value);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace teklo::artgen
