#include "color.h"

#include <array>
#include <utility>

namespace teklo {

Rgb StandardSystemColors::Get(int index) const {
    static constexpr std::array<std::pair<int, Rgb>, 13> kScheme{{
        {2, {153, 180, 209}},   // active caption
        {3, {191, 205, 219}},   // inactive caption
        {4, {240, 240, 240}},   // menu background
        {5, {255, 255, 255}},   // window background
        {6, {100, 100, 100}},   // window frame
        {7, {0, 0, 0}},         // menu text
        {8, {0, 0, 0}},         // window text
        {9, {0, 0, 0}},         // caption text
        {13, {0, 120, 215}},    // selection background
        {14, {255, 255, 255}},  // selection text
        {19, {0, 0, 0}},        // inactive caption text
        {23, {0, 0, 0}},        // tooltip text
        {24, {255, 255, 225}},  // tooltip background
    }};
    for (const auto& [number, rgb] : kScheme) {
        if (number == index) {
            return rgb;
        }
    }
    return {0, 0, 0};
}

Rgb ResolveTextColor(TColor color, const SystemColors& system) {
    if (color < 0) {
        return system.Get(color & 0xFF);
    }
    if (color == clNone) {
        return kNoneTextColor;
    }
    const auto value = static_cast<std::uint32_t>(color);
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

}  // namespace teklo
