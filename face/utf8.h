#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace teklo {

// The first character of UTF-8 text and its length in bytes. Text that does
// not begin with a well-formed sequence (a stray or missing continuation
// byte, an overlong form, a surrogate, or a value beyond U+10FFFF) begins
// with an ill-formed part instead: the longest start of a well-formed
// sequence there, at least one byte, which stands for one U+FFFD and has no
// code point. No part ever reaches past four bytes, so ill-formed bytes
// never swallow the characters that follow them.
struct Utf8Character {
    std::optional<char32_t> code;
    std::size_t bytes = 0;  // 0 only for empty text
};
Utf8Character FirstCharacter(std::string_view utf8);

// The code point of the first character; none when the text is empty or
// begins with an ill-formed part.
inline std::optional<char32_t> FirstCodePoint(std::string_view utf8) {
    return FirstCharacter(utf8).code;
}

// The text with each ill-formed part replaced by U+FFFD: always
// well-formed UTF-8.
std::string ToWellFormedUtf8(std::string_view text);

// The length in bytes of the UTF-8 sequence of the character `c`.
constexpr std::size_t EncodedLength(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace teklo
