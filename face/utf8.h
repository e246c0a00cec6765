#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace teklo {

// The first Unicode character of UTF-8 text, decoded in full; none when the
// text is empty or does not begin with a well-formed sequence (a stray or
// missing continuation byte, an overlong form, a surrogate, or a value
// beyond U+10FFFF).
std::optional<char32_t> FirstCodePoint(std::string_view utf8);

// The length in bytes of the UTF-8 sequence of the character `c`.
constexpr std::size_t EncodedLength(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace teklo
