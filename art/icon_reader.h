#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace teklo::art {

inline constexpr const char* kIconNotValid = "Icon image is not valid";

// One image of the icon as a window system takes it.
struct IconImage {
    int width = 0;                    // pixels
    int height = 0;                   // pixels
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, not premultiplied, rows from the top
};

// Reads an icon group (an .ico file) and gives, for each of the sizes 48,
// 32 and 16 in that order that the group holds, its deepest image: alpha
// from a 32-bit image's own channel, and no alpha where the image's AND mask
// is set. Sizes the group lacks are left out. A stream that is not an icon
// group, or whose directory or images do not fit its bytes, fails with
// kIconNotValid; nothing outside `stream` is ever read.
std::variant<std::vector<IconImage>, std::string> ReadIconImages(
    std::span<const std::uint8_t> stream);

// The images laid out as the _NET_WM_ICON property wants them: for each,
// width, height, then its pixels. Each value is one 32-bit CARDINAL; Xlib
// takes them widened to long.
std::vector<std::uint32_t> NetWmIconCardinals(const std::vector<IconImage>& images);

}  // namespace teklo::art
