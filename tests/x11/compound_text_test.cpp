#include "ui/x11/compound_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace teklo::ui::x11 {
namespace {

// The bytes are those Xlib's own conversion (Xutf8TextListToTextProperty
// with XStdICCTextStyle) writes for the same texts.
TEST(EncodeIccText, WritesLatin1AsStringAndCyrillicAsCompoundText) {
    struct Case {
        const char* utf8;
        bool compound;
        std::string bytes;
    };
    const Case cases[] = {
        {"", false, ""},
        {"vm-host.local", false, "vm-host.local"},
        {"Caf\u00e9\tnon\u00a0stop\n", false, "Caf\xe9\tnon\xa0stop\n"},
        {"Teklo Годинник", true, "Teklo \x1b-L\xb3\xde\xd4\xd8\xdd\xdd\xd8\xda"},
        // Ukrainian letters and the numero sign, then back to Latin-1.
        {"Їжак і є №1 \u00e9", true, "\x1b-L\xa7\xd6\xd0\xda \xf6 \xf4 \xf0" "1 \x1b-A\xe9"},
        {"Ёё Ўў Џџ", true, "\x1b-L\xa1\xf1 \xae\xfe \xaf\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::optional<IccText> text = EncodeIccText(c.utf8);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->compound, c.compound);
        EXPECT_EQ(text->bytes, c.bytes);
    }
}

// What the two right halves lack, control characters and broken UTF-8 are
// left to Xlib.
TEST(EncodeIccText, LeavesOtherTextToXlib) {
    for (const char* utf8 : {"ґанок", "Ѝ", "ѐ", "€", "日本", "a\x01z", "a\x7fz", "\u0085", "\xd0",
                             "\xc0\xaf"}) {
        SCOPED_TRACE(utf8);
        EXPECT_FALSE(EncodeIccText(utf8).has_value());
    }
}

}  // namespace
}  // namespace teklo::ui::x11
