#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "face/color.h"

namespace teklo::art::testing {

// An uncompressed bitmap's stored parts: information header (40 bytes),
// colour table and pixel rows; BMP files and icon images wrap them.
struct DibFixture {
    int width = 4;
    int height = 4;
    int bitCount = 24;
    bool topDown = false;
    std::vector<Rgb> palette{};  // for 1, 4 and 8 bits: the colour of each index
    // The colour (24 and 32 bits) or palette index (fewer bits) of a pixel,
    // rows counted from the top.
    std::function<Rgb(int x, int y)> colour = [](int, int) { return Rgb{}; };
    std::function<int(int x, int y)> index = [](int, int) { return 0; };
    std::function<std::uint8_t(int x, int y)> alpha = [](int, int) { return 0xFF; };
    // Icon images: the AND mask, set where the background shows.
    std::function<bool(int x, int y)> masked{};
};

void PutLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value);
void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value);

// Header, table and rows; with `masked` set, an icon image: doubled height
// and the AND mask after the rows.
std::vector<std::uint8_t> MakeDib(const DibFixture& dib);

// A whole BMP file around MakeDib.
std::vector<std::uint8_t> MakeBmp(const DibFixture& dib);

// An icon group of the given images (each made with `masked` set).
std::vector<std::uint8_t> MakeIco(const std::vector<DibFixture>& images);

}  // namespace teklo::art::testing
