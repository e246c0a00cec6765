#pragma once

#include <array>
#include <string_view>

#include "color.h"
#include "shortcut.h"

namespace teklo {

// A skin's number, 1 to 10, in menu order. Skin k owns picture k, menu item
// k and the key Fk.
using SkinIndex = int;
constexpr SkinIndex kSkinCount = 10;

struct TSkin {
    std::string_view Caption;  // menu text, UTF-8
    TShortCut ShortCut;
    TColor TimeColor;
    int TimeSize;  // points
    int TimeLeft;  // client pixels
    int TimeTop;   // client pixels
};

// The ten skins in SkinIndex order; row k is Skins[k - 1].
inline constexpr std::array<TSkin, kSkinCount> Skins{{
    {"Бистрий", FunctionKey(1), clWindow, 18, 14, 32},
    {"Думка", FunctionKey(2), clNone, 22, 10, 30},
    {"Палання вогню", FunctionKey(3), clRed, 23, 0, 46},
    {"Апаратура", FunctionKey(4), clBlue, 20, 9, 44},
    {"Вінчестер", FunctionKey(5), clGreen, 18, 14, 74},
    {"Букет роз", FunctionKey(6), clRed, 23, 0, 90},
    {"Плей", FunctionKey(7), clYellow, 18, 14, 48},
    {"Класичний", FunctionKey(8), clMaroon, 18, 14, 48},
    {"Дисплей", FunctionKey(9), clNone, 15, 23, 34},
    {"Зоря", FunctionKey(10), clLime, 15, 24, 54},
}};

constexpr bool IsSkinIndex(SkinIndex k) {
    return k >= 1 && k <= kSkinCount;
}

// Row k of the table; throws std::out_of_range for a k outside 1 to 10.
const TSkin& SkinAt(SkinIndex k);

}  // namespace teklo
