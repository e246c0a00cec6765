#pragma once

#include <cstdint>
#include <span>

namespace teklo::ui::x11 {

// The character a keysym types, as libxkbcommon's xkb_keysym_to_utf32
// gives it: Latin-1 and the named keys that type a control character
// (BackSpace, Tab, Return, Escape, Delete, the keypad's), the legacy
// keysyms of the other scripts by libxkbcommon's own table, and the
// Unicode keysyms 0x01000000 + U; 0 for a keysym that types none.
char32_t KeysymCharacter(std::uint32_t keysym);

// One keysym below 0x10000 and the character it types.
struct KeysymRow {
    std::uint16_t keysym;
    std::uint16_t character;
};

// Every keysym below 0x10000 that types a character, in keysym order;
// written at build time from libxkbcommon (tools/keysyms).
std::span<const KeysymRow> KeysymRows();

}  // namespace teklo::ui::x11
