// Writes the table of the characters that keysyms below 0x10000 type, as
// libxkbcommon's xkb_keysym_to_utf32 gives them, as C++ source on standard
// output. The program itself then needs no libxkbcommon at run time.
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdio>

int main() {
    std::puts("// Written at build time by tools/keysyms from libxkbcommon; not edited by hand.");
    std::puts("#include \"ui/x11/keysym_character.h\"\n");
    std::puts("namespace teklo::ui::x11 {\n");
    std::puts("namespace {\n");
    std::puts("constexpr KeysymRow kRows[] = {");
    for (xkb_keysym_t keysym = 0; keysym < 0x10000; ++keysym) {
        const std::uint32_t character = xkb_keysym_to_utf32(keysym);
        if (character == 0) {
            continue;
        }
        if (character > 0xFFFF) {
            std::fprintf(stderr, "keysym 0x%04x types U+%04X, beyond the table's 16 bits\n",
                         static_cast<unsigned>(keysym), static_cast<unsigned>(character));
            return 1;
        }
        std::printf("    {0x%04x, 0x%04x},\n", static_cast<unsigned>(keysym),
                    static_cast<unsigned>(character));
    }
    std::puts("};\n");
    std::puts("}  // namespace\n");
    std::puts("std::span<const KeysymRow> KeysymRows() {\n    return kRows;\n}\n");
    std::puts("}  // namespace teklo::ui::x11");
    return 0;
}
