/*
 * Decodes UTF-8 one character at a time from a lead-byte table. SequenceOf gives the length a lead
 * byte starts and the range its second byte must fall in. FirstCharacter checks the continuation
 * bytes against that range and builds the code point. ToWellFormedUtf8 walks the text with it,
 * keeping good characters and writing U+FFFD for each ill-formed part.
 */
#include "utf8.h"

namespace teklo {
namespace {

// What a lead byte begins: the sequence's length (0: none) and the range of
// its second byte, which rules out overlong forms, surrogates and values
// beyond U+10FFFF.
struct Sequence {
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Sequence SequenceOf(unsigned char lead) {
    if (lead < 0x80) {
        return {1};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {};
}

}  // namespace

Utf8Character FirstCharacter(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const Sequence sequence = SequenceOf(lead);
    if (sequence.length == 0) {
        return {std::nullopt, 1};
    }
    // The mask keeps the lead byte's payload bits: 0x7F for one byte, and 0x1F, 0x0F or 0x07 for
    // two to four bytes. For example, a lead of 0xE2 leaves 0x02.
    char32_t c = lead & (0xFF >> (sequence.length == 1 ? 1 : sequence.length + 1));
    for (std::size_t i = 1; i < sequence.length; ++i) {
        // A byte past the end reads as 0, which is below every allowed range, so truncated text
        // ends the part at i bytes just as a bad byte would.
        const auto next = i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0;
        const unsigned char low = i == 1 ? sequence.low : 0x80;
        const unsigned char high = i == 1 ? sequence.high : 0xBF;
        if (next < low || next > high) {
            // Only the i bytes checked so far form the part. E2 followed by 41 gives a one-byte
            // part, and the 41 is then read afresh as 'A'.
            return {std::nullopt, i};
        }
        c = (c << 6) | (next & 0x3F);
    }
    return {c, sequence.length};
}

std::string ToWellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character character = FirstCharacter(text);
        if (character.code) {
            out.append(text.substr(0, character.bytes));
        } else {
            out.append("\xEF\xBF\xBD");
        }
        text.remove_prefix(character.bytes);
    }
    return out;
}

}  // namespace teklo
