#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image.h"
#include "time_font.h"

namespace teklo::artgen {

// The committed streams the sheet shows, as the program carries them.
struct PictureStreams {
    std::array<std::vector<std::uint8_t>, 11> jpegs;  // pictures 1 to 10, then close
    std::vector<std::uint8_t> menuBmp;
    std::vector<std::uint8_t> icon;
};

// A skin picture decoded and laid in its 128 x 128 control on the white
// window background, with "23:59:59" drawn over it as the window draws it.
RgbImage ComposeSkin(const PictureStreams& streams, int skin, const FontFile& timeFont);

// The preview sheet: every skin at 1x and 4x with its time text, the close
// picture, the menu picture at 32 x 32 and halved to 16 x 16 over a grey menu
// row, and each image of the icon. Writes a PNG; `reducedPath`, when not
// empty, gets a copy at half the size.
void WritePreviewSheet(const PictureStreams& streams, const FontFile& timeFont,
                       const std::string& path, const std::string& reducedPath);

// Each skin at 4x with its time text as skinN.png in `directory`, for a
// close look at one picture.
void WriteSkinTiles(const PictureStreams& streams, const FontFile& timeFont,
                    const std::string& directory);

}  // namespace teklo::artgen
