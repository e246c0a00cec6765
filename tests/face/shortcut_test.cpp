/*
 * Tests shortcut codes: MakeShortCut packs a key code with Shift, Ctrl and Alt bits, FunctionKey
 * gives the code of a numbered function key, and ShortCutToText names a code with its modifiers in
 * the fixed order Shift, Ctrl, Alt, then the key.
 */
#include "face/shortcut.h"

#include <gtest/gtest.h>

#include "face/skin_table.h"

namespace teklo {
namespace {

TEST(ShortCut, MenuCodesAndTheirText) {
    struct Case {
        TShortCut code;
        const char* text;
    };
    // F1 to F10 are 112 to 121; 16472 is 88 ('X') plus the Ctrl bit 0x4000.
    const Case cases[] = {
        {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"},  {116, "F5"},       {117, "F6"},
        {118, "F7"}, {119, "F8"}, {120, "F9"}, {121, "F10"}, {16472, "Ctrl+X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.code), c.text) << c.code;
    }
    // Each skin's key must be a function key, named F(code - 111): code 121 gives "F10".
    for (const TSkin& skin : Skins) {
        EXPECT_EQ(ShortCutToText(skin.ShortCut), "F" + std::to_string(skin.ShortCut - 111));
    }
}

TEST(ShortCut, ModifiersInFixedOrderAndOtherKeys) {
    struct Case {
        TShortCut code;
        const char* text;
    };
    // A key with no name gives an empty text even with Ctrl held, not "Ctrl+"; code 0 is also
    // empty.
    const Case cases[] = {
        {MakeShortCut('X', true, true, true), "Shift+Ctrl+Alt+X"},
        {MakeShortCut(vk::F1 + 9, true, false, false), "Shift+F10"},
        {MakeShortCut(vk::F1 + 2, false, false, true), "Alt+F3"},
        {MakeShortCut(vk::F24, false, true, false), "Ctrl+F24"},
        {MakeShortCut('7', false, false, false), "7"},
        {MakeShortCut('A', false, false, false), "A"},
        {MakeShortCut(vk::Escape, false, false, false), "Esc"},
        {0, ""},
        {MakeShortCut(0xFF, false, true, false), ""},  // a key without a name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.code), c.text) << c.code;
    }
}

// Shift is 0x2000, Alt is 0x8000 and Ctrl is 16472 - 88 = 0x4000; FunctionKey(n) is 111 + n, so
// FunctionKey(10) is 121.
TEST(ShortCut, CodesAreTheKeyPlusModifierBits) {
    EXPECT_EQ(MakeShortCut('X', false, true, false), 16472);
    EXPECT_EQ(MakeShortCut(vk::F1 + 2, true, false, false), 0x2000 + 114);
    EXPECT_EQ(MakeShortCut(vk::F1 + 2, false, false, true), 0x8000 + 114);
    EXPECT_EQ(FunctionKey(10), 121);
}

}  // namespace
}  // namespace teklo
