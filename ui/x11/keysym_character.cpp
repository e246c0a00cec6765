/*
 * Maps a keysym to its character: Unicode keysyms by subtracting their base, keysyms up to 0xFFFF
 * by binary search of the sorted table, anything else to 0.
 */
#include "ui/x11/keysym_character.h"

#include <algorithm>

namespace teklo::ui::x11 {

char32_t KeysymCharacter(std::uint32_t keysym) {
    constexpr std::uint32_t kUnicodeKeysyms = 0x01000000;
    if (keysym >= kUnicodeKeysyms && keysym <= kUnicodeKeysyms + 0x10FFFF) {
        return static_cast<char32_t>(keysym - kUnicodeKeysyms);
    }
    // The table's keysyms are 16-bit, so nothing larger can match.
    if (keysym > 0xFFFF) {
        return 0;
    }
    const std::span<const KeysymRow> rows = KeysymRows();
    const auto found = std::lower_bound(
        rows.begin(), rows.end(), keysym,
        [](const KeysymRow& row, std::uint32_t wanted) { return row.keysym < wanted; });
    return found != rows.end() && found->keysym == keysym ? found->character : 0;
}

}  // namespace teklo::ui::x11
