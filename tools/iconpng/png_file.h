#pragma once

#include <string>

#include "art/icon_reader.h"

namespace teklo::iconpng {

// Writes one icon image as a PNG file with its alpha. Throws
// std::runtime_error when the file cannot be written.
void WritePng(const art::IconImage& image, const std::string& path);

}  // namespace teklo::iconpng
