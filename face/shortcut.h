#pragma once

#include <cstdint>
#include <string>

namespace teklo {

// A key with its modifiers: the virtual-key code in the low byte, plus
// scShift, scCtrl and scAlt. 0 means no shortcut.
using TShortCut = std::uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// Virtual-key codes of the keys that have names.
namespace vk {
constexpr std::uint8_t Back = 0x08;
constexpr std::uint8_t Tab = 0x09;
constexpr std::uint8_t Return = 0x0D;
constexpr std::uint8_t Escape = 0x1B;
constexpr std::uint8_t Space = 0x20;
constexpr std::uint8_t Prior = 0x21;
constexpr std::uint8_t Next = 0x22;
constexpr std::uint8_t End = 0x23;
constexpr std::uint8_t Home = 0x24;
constexpr std::uint8_t Left = 0x25;
constexpr std::uint8_t Up = 0x26;
constexpr std::uint8_t Right = 0x27;
constexpr std::uint8_t Down = 0x28;
constexpr std::uint8_t Insert = 0x2D;
constexpr std::uint8_t Delete = 0x2E;
constexpr std::uint8_t Apps = 0x5D;  // the menu key
constexpr std::uint8_t F1 = 0x70;
constexpr std::uint8_t F24 = 0x87;
}  // namespace vk

constexpr TShortCut MakeShortCut(std::uint8_t key, bool shift, bool ctrl, bool alt) {
    return static_cast<TShortCut>(key | (shift ? scShift : 0) | (ctrl ? scCtrl : 0) |
                                  (alt ? scAlt : 0));
}

constexpr TShortCut FunctionKey(int n) {
    return static_cast<TShortCut>(vk::F1 + n - 1);
}

// The text a menu shows for a shortcut: modifiers as "Shift+", "Ctrl+",
// "Alt+" in that order, then the key's name. Empty for 0 or a key without
// a name.
std::string ShortCutToText(TShortCut shortcut);

}  // namespace teklo
