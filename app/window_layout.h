#pragma once

#include <array>
#include <string_view>

#include "face/color.h"
#include "face/shortcut.h"

namespace teklo::app {

// One control of the main window as the layout stores it, in creation
// order, which is also the painting order from the bottom up.
enum class ControlKind { SkinPicture, ClockLabel, ClosePicture, HintLabel };

struct ControlRow {
    std::string_view Name;
    ControlKind Kind;
    int Skin;                      // SkinPicture: the skin whose picture it shows, 1 to 10
    int Left, Top, Width, Height;  // client pixels at 96 pixels per inch; 0 size: automatic
    bool Visible;
    std::string_view Hint;  // empty: the control's tooltip is off
};

inline constexpr std::string_view kSkinHint = "Програма має контекстне меню скінів";

inline constexpr std::array<ControlRow, 13> kWindowLayout{{
    {"Image1", ControlKind::SkinPicture, 1, 0, 0, 128, 128, true, kSkinHint},
    {"Image2", ControlKind::SkinPicture, 2, 0, 0, 128, 128, false, kSkinHint},
    {"Image3", ControlKind::SkinPicture, 3, 0, 0, 128, 128, false, kSkinHint},
    {"Image4", ControlKind::SkinPicture, 4, 0, 0, 128, 128, false, kSkinHint},
    {"Image5", ControlKind::SkinPicture, 5, 0, 0, 128, 128, false, kSkinHint},
    {"Image6", ControlKind::SkinPicture, 6, 0, 0, 128, 128, false, kSkinHint},
    {"Image7", ControlKind::SkinPicture, 7, 0, 0, 128, 128, false, kSkinHint},
    {"Image8", ControlKind::SkinPicture, 8, 0, 0, 128, 128, false, kSkinHint},
    {"Image9", ControlKind::SkinPicture, 9, 0, 0, 128, 128, false, kSkinHint},
    {"Image10", ControlKind::SkinPicture, 10, 0, 0, 128, 128, false, kSkinHint},
    {"Label1", ControlKind::ClockLabel, 0, 14, 32, 0, 0, true, ""},
    {"Image11", ControlKind::ClosePicture, 0, 108, 2, 16, 16, true, "Закрити"},
    {"Label2", ControlKind::HintLabel, 0, 3, 2, 0, 0, true, "Контекстне меню скінів"},
}};

// The window itself.
inline constexpr int kFormLeft = 37;           // screen pixels, outer corner
inline constexpr int kFormTop = 416;           // screen pixels, outer corner
inline constexpr int kFormClientWidth = 131;   // pixels
inline constexpr int kFormClientHeight = 128;  // pixels
inline constexpr std::string_view kFormCaption = " .......................................";
inline constexpr TColor kFormColor = clWindow;
inline constexpr int kFormFontHeight = 4;   // pixels: the window font, for scaling only
inline constexpr int kFormTextHeight = 13;  // pixels of "0" at 96 pixels per inch

// The labels' fonts: "MS Sans Serif", bold, by character height at 96
// pixels per inch.
inline constexpr std::string_view kLabelFontName = "MS Sans Serif";
inline constexpr int kClockFontHeight = 24;  // pixels: 18 points
// The smallest character height at which the time still reads, in layout
// pixels: a designator is cut rather than drawn smaller.
inline constexpr int kSmallestTimeHeight = 10;
inline constexpr int kHintFontHeight = 4;  // pixels: drawn at the face's smallest size
inline constexpr std::string_view kHintCaption = "Меню";

inline constexpr std::string_view kApplicationTitle = "Teklo Годинник";

// The menu's last entry, after the skins and a separator.
inline constexpr std::string_view kExitCaption = "Вихід";
inline constexpr TShortCut kExitShortCut = scCtrl | 'X';  // 16472

}  // namespace teklo::app
