#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image.h"

namespace teklo::artgen {

// A baseline JFIF 1.01 stream as the program carries it: density unit 1 at
// `density` dots per inch, Y 2x2 and Cb, Cr 1x1, the Annex K quantisation
// tables scaled to `quality`, the typical Huffman tables, one scan.
std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality, int density);

// Decodes a stream the way the program does: JDCT_FLOAT, fancy upsampling,
// block smoothing, RGB output. Throws std::runtime_error on a libjpeg error.
RgbImage DecodeJpeg(std::span<const std::uint8_t> stream);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace teklo::artgen
