/*
 * Walks text one sequence at a time. SequenceOf gives each lead byte's length and the range
 * allowed for the byte after it, and SequenceLength checks the continuation bytes. The public
 * functions differ only at a byte that starts no well-formed sequence: IsWellFormedUtf8 fails,
 * CodePoints counts it and steps one byte, and FirstCodePoints stops there.
 */
#include "fuzz/well_formed_utf8.h"

namespace teklo::fuzz {
namespace {

struct Sequence {
    std::size_t length = 0;  // 0: the byte starts no well-formed sequence
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the range of the second byte
};

// The narrowed second-byte ranges rule out overlong forms (E0, F0), surrogates (ED) and values
// above U+10FFFF (F4). Continuation bytes, C0, C1 and F5 to FF get length 0.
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

// The byte length of the well-formed sequence at the start of `text`, or 0.
std::size_t SequenceLength(std::string_view text) {
    // Reads text[0] unguarded; every caller passes non-empty text.
    const Sequence s = SequenceOf(static_cast<unsigned char>(text[0]));
    // A sequence cut short by the end of the text counts as ill-formed.
    if (s.length == 0 || text.size() < s.length) {
        return 0;
    }
    for (std::size_t i = 1; i < s.length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Only the second byte has a lead-specific range; later bytes are always 80 to BF.
        const unsigned char low = i == 1 ? s.low : 0x80;
        const unsigned char high = i == 1 ? s.high : 0xBF;
        if (byte < low || byte > high) {
            return 0;
        }
    }
    return s.length;
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = SequenceLength(text);
        if (n == 0) {
            return false;
        }
        text.remove_prefix(n);
    }
    return true;
}

std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t n = SequenceLength(text.substr(at));
        // For example, "a" followed by FF counts 2: each ill-formed byte steps one and still
        // counts.
        at += n == 0 ? 1 : n;
    }
    return count;
}

std::string_view FirstCodePoints(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; count > 0 && at < text.size(); --count) {
        const std::size_t n = SequenceLength(text.substr(at));
        // Stops at the first ill-formed byte, so the result ends on a whole sequence; a count of 0
        // gives empty text.
        if (n == 0) {
            break;
        }
        at += n;
    }
    return text.substr(0, at);
}

}  // namespace teklo::fuzz
