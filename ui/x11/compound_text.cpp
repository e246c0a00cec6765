#include "ui/x11/compound_text.h"

#include "face/utf8.h"

namespace teklo::ui::x11 {
namespace {

// The ISO 8859-5 byte of a character of its right half that Latin-1
// lacks; 0 when it has none.
unsigned char CyrillicByte(char32_t c) {
    if ((c >= 0x0401 && c <= 0x040C) || (c >= 0x040E && c <= 0x044F) ||
        (c >= 0x0451 && c <= 0x045C) || c == 0x045E || c == 0x045F) {
        return static_cast<unsigned char>(c - 0x0401 + 0xA1);
    }
    return c == 0x2116 ? 0xF0 : 0;  // NUMERO SIGN
}

bool IsTextControl(char32_t c) {
    return c == U'\t' || c == U'\n';
}

// The designations of a right half, ESC - F: Latin-1 and ISO 8859-5.
constexpr std::string_view kLatin1Right = "\x1b-A";
constexpr std::string_view kCyrillicRight = "\x1b-L";

}  // namespace

std::optional<IccText> EncodeIccText(std::string_view utf8) {
    IccText out;
    bool cyrillicRight = false;  // Compound Text starts with Latin-1 there
    std::string compound;
    while (!utf8.empty()) {
        const std::optional<char32_t> c = FirstCodePoint(utf8);
        if (!c) {
            return std::nullopt;
        }
        const std::size_t length = *c < 0x80 ? 1 : *c < 0x800 ? 2 : *c < 0x10000 ? 3 : 4;
        utf8.remove_prefix(length);
        if ((*c >= 0x20 && *c < 0x7F) || IsTextControl(*c)) {
            out.bytes.push_back(static_cast<char>(*c));
            compound.push_back(static_cast<char>(*c));
        } else if (*c >= 0xA0 && *c <= 0xFF) {
            out.bytes.push_back(static_cast<char>(*c));
            if (cyrillicRight) {
                compound.append(kLatin1Right);
                cyrillicRight = false;
            }
            compound.push_back(static_cast<char>(*c));
        } else if (const unsigned char byte = CyrillicByte(*c); byte != 0) {
            out.compound = true;
            if (!cyrillicRight) {
                compound.append(kCyrillicRight);
                cyrillicRight = true;
            }
            compound.push_back(static_cast<char>(byte));
        } else {
            return std::nullopt;
        }
    }
    if (out.compound) {
        out.bytes = std::move(compound);
    }
    return out;
}

}  // namespace teklo::ui::x11
