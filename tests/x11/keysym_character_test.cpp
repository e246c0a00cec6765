/*
 * Checks the keysym-to-character table against libxkbcommon's xkb_keysym_to_utf32. It first sweeps
 * whole keysym ranges and compares every value, then checks a short list of named keys whose
 * expected characters are written out. A mismatch in the sweep stops that range at once and prints
 * the keysym in hex.
 */
#include "ui/x11/keysym_character.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/keysym.h>

namespace teklo::ui::x11 {
namespace {

// The program's table against libxkbcommon itself, keysym by keysym, over
// every range that types characters and the ranges around them.
TEST(KeysymCharacter, EveryKeysymTypesWhatLibxkbcommonSays) {
    struct Range {
        const char* name;
        std::uint32_t first, last;
    };
    const Range ranges[] = {
        {"Latin-1, Latin-2/3/4/8/9, Katakana, Arabic, Cyrillic, Greek, technical, "
         "Hebrew, Thai, Korean, currency",
         0x0000, 0x20FF},
        {"function, keypad and modifier keys", 0xFD00, 0xFFFF},
        {"beyond the legacy keysyms", 0x10000, 0x1FFFF},
        {"Unicode keysyms, surrogates included", 0x01000000, 0x0110FFFF},
        {"past the last Unicode keysym", 0x01110000, 0x01110FFF},
        {"vendor keysyms", 0x1008FE00, 0x1008FFFF},
        {"the largest keysyms", 0x1FFFF000, 0x1FFFFFFF},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.name);
        int typing = 0;
        // The bound is inclusive; the largest last value, 0x1FFFFFFF, is far below the uint32
        // maximum, so ++keysym cannot wrap and loop forever.
        for (std::uint32_t keysym = range.first; keysym <= range.last; ++keysym) {
            const std::uint32_t expected = xkb_keysym_to_utf32(keysym);
            // ASSERT rather than EXPECT, so one wrong range fails once instead of logging
            // thousands of keysyms; 0 from libxkbcommon means the keysym types nothing.
            ASSERT_EQ(static_cast<std::uint32_t>(KeysymCharacter(keysym)), expected)
                << "keysym 0x" << std::hex << keysym;
            typing += expected != 0 ? 1 : 0;
        }
        // Guards the sweep itself: the ranges starting below 0x10000 and the one starting at
        // 0x01000000 must contain at least one typing keysym, and every other range must contain
        // none.
        EXPECT_EQ(typing > 0, range.first < 0x10000 || range.first == 0x01000000)
            << "the range was expected to type characters, or none";
    }
}

// A few keys by name, so a failure reads as what a user would type.
TEST(KeysymCharacter, NamedKeysTypeTheirCharacters) {
    struct Case {
        const char* name;
        std::uint32_t keysym;
        char32_t character;
    };
    // Keys that type control characters are included: keypad Enter and BackSpace must yield \r and
    // \b, not nothing.
    const Case cases[] = {
        {"Latin-1 e acute", XK_eacute, U'é'},
        {"Latin-2 s caron", XK_scaron, U'š'},
        {"Latin-3 g circumflex", XK_gcircumflex, U'ĝ'},
        {"Latin-4 e macron", XK_emacron, U'ē'},
        {"Latin-8 w circumflex", XK_wcircumflex, U'ŵ'},
        {"Latin-9 oe", XK_oe, U'œ'},
        {"Cyrillic ya", XK_Cyrillic_ya, U'я'},
        {"Ukrainian ghe with upturn", XK_Ukrainian_ghe_with_upturn, U'ґ'},
        {"Greek omega", XK_Greek_omega, U'ω'},
        {"euro sign", XK_EuroSign, U'€'},
        {"Unicode keysym of Telugu sa", 0x01000C38, U'స'},
        {"keypad 5", XK_KP_5, U'5'},
        {"keypad plus", XK_KP_Add, U'+'},
        {"keypad enter", XK_KP_Enter, U'\r'},
        {"backspace", XK_BackSpace, U'\b'},
        {"F1 types nothing", XK_F1, 0},
        {"a keysym past Unicode types nothing", 0x01110000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeysymCharacter(c.keysym), c.character) << c.name;
    }
}

}  // namespace
}  // namespace teklo::ui::x11
