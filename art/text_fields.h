#pragma once

#include <array>

namespace teklo::art {

// The part of a skin's picture made to carry the time, in the picture's own
// pixels, from its top-left corner; right and bottom are exclusive. The
// time text is fitted inside it: the frame's black band, the bubble's
// inside, the white middle between the burning letters and the fires, the
// panel's display plate, the drive's white front, the space below the
// roses, the play ring, the brushed plate, the device's screen, the star's
// body. Each holds uk_UA's "23:59:59" drawn at its skin's size and place.
// The fields scale with the pictures.
struct TextField {
    int left;
    int top;
    int right;
    int bottom;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Skin k's field is kSkinTextFields[k - 1].
inline constexpr std::array<TextField, 10> kSkinTextFields{{
    {5, 30, 123, 65},   // the black band between the frame's screws
    {6, 14, 127, 74},   // inside the bubble, up to its thin right line
    {0, 44, 128, 88},   // the white between the letters and the flames
    {8, 42, 120, 78},   // the display plate between the gauges and the switches
    {4, 70, 121, 108},  // the drive's white front above its vents
    {0, 90, 128, 128},  // below the roses' leaves, across the vase to the foot
    {10, 40, 118, 88},  // across the play ring
    {3, 3, 125, 125},   // the brushed plate inside its edge
    {13, 10, 114, 80},  // the device's white screen
    {18, 40, 110, 88},  // the star's body
}};

}  // namespace teklo::art
