#pragma once

#include <optional>
#include <string_view>

namespace teklo {

// The first Unicode character of UTF-8 text, decoded in full; none when the
// text is empty or does not begin with a well-formed sequence (a stray or
// missing continuation byte, an overlong form, a surrogate, or a value
// beyond U+10FFFF).
std::optional<char32_t> FirstCodePoint(std::string_view utf8);

}  // namespace teklo
