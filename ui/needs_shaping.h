#pragma once

#include <string_view>

namespace teklo::ui {

// Whether the glyph of `c` may depend on the characters around it or on
// the direction of the text it stands in: letters that join or change
// their form, combining marks, vowel signs drawn before or around their
// consonant, right-to-left letters and the invisible controls of joining
// and direction. A character that needs none of that (Latin, Greek and
// Cyrillic letters, digits, common punctuation, spaces and symbols, CJK
// ideographs, kana, Hangul syllables, fullwidth forms) is drawn as its own
// glyph, one after the other from left to right.
//
// Below U+0300, where most drawn text lies, nothing needs shaping; that is
// told inline, before any lookup.
bool NeedsShapingFromU0300(char32_t c);
inline bool NeedsShaping(char32_t c) {
    return c >= 0x0300 && NeedsShapingFromU0300(c);
}

// Whether any character of `utf8` needs shaping. A byte that begins no
// well-formed character needs none: it is drawn as it is.
bool NeedsShaping(std::string_view utf8);

}  // namespace teklo::ui
