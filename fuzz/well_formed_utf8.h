#pragma once

#include <cstddef>
#include <string_view>

namespace teklo::fuzz {

// Whether `text` is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF. Written
// from the Unicode table of well-formed byte sequences rather than with the
// decoder of face/, which is under test.
bool IsWellFormedUtf8(std::string_view text);

// The number of code points of well-formed UTF-8 text; each byte that starts
// no well-formed sequence counts as one.
std::size_t CodePoints(std::string_view text);

// The first `count` code points of well-formed UTF-8 text.
std::string_view FirstCodePoints(std::string_view text, std::size_t count);

}  // namespace teklo::fuzz
