// The BMP reader over any bytes. A bitmap that reads must have its rows
// inside the stream, and bytes after its rows must not change it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "art/bmp_reader.h"
#include "fuzz/property.h"

using teklo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);
    const auto read = teklo::art::ReadBmp(stream);
    if (const auto* error = std::get_if<std::string>(&read)) {
        Require(*error == teklo::art::kBitmapNotValid, "a bitmap that does not read is not valid");
        return 0;
    }
    const auto& image = std::get<teklo::art::RgbImage>(read);
    Require(image.width > 0 && image.height > 0, "a bitmap has pixels");
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    Require(image.pixels.size() == width * height, "one colour per pixel");
    // Two headers of 54 bytes at least, then rows of one bit a pixel at
    // least, each padded to four bytes.
    Require(54 + (width + 31) / 32 * 4 * height <= size, "the rows lie inside the stream");

    std::vector<std::uint8_t> longer(stream.begin(), stream.end());
    longer.resize(size + 1 + size % 64, static_cast<std::uint8_t>(size));
    const auto again = teklo::art::ReadBmp(longer);
    const auto* same = std::get_if<teklo::art::RgbImage>(&again);
    Require(same != nullptr && same->width == image.width && same->height == image.height &&
                same->pixels == image.pixels,
            "bytes after the bitmap change nothing");
    return 0;
}
