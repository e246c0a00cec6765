#pragma once

#include <cstdint>

namespace teklo {

// A colour value as the layout and the skin table store it: a negative value
// names a system colour by its low byte, any other value is 0x00BBGGRR.
using TColor = std::int32_t;

constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000u | index);
}

constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The user's colour scheme, asked each time a system colour is drawn so a
// change of scheme shows at the next redraw.
class SystemColors {
  public:
    virtual ~SystemColors() = default;
    virtual Rgb Get(int index) const = 0;
};

// The standard light scheme; the window background is white.
class StandardSystemColors final : public SystemColors {
  public:
    Rgb Get(int index) const override;
};

// The colour that text in `color` is drawn with. clNone names no colour; it
// is drawn dark, so it reads on the white areas that skins with it offer.
Rgb ResolveTextColor(TColor color, const SystemColors& system);

constexpr Rgb kNoneTextColor{0, 0, 0};

}  // namespace teklo
