/*
 * Renders a time of day by walking a pattern from front to back, one token at a time. Runs of h, m
 * and s become numbers, AMPM becomes the settings' am or pm text, ':' becomes the separator or
 * nothing, and any other character is copied as it is. Output goes into a TimeText, which counts
 * characters with FirstCharacter and stops for good at the first character that does not fit. The
 * hour's clock is chosen when the hour token is met, by looking ahead in the pattern for AMPM or
 * back at whether a designator was written. Utf8Length and Utf8Prefix count and cut text by the
 * same character rule.
 */
#include "time_format.h"

#include <cstring>

#include "utf8.h"

namespace teklo {
namespace {

// The byte length of the character that starts at text[0]: an ill-formed
// part counts as one character of its own bytes.
std::size_t CharLength(std::string_view text) {
    // Every caller passes non-empty text, so this is at least one and their loops always move on;
    // on empty text it would be 0.
    return FirstCharacter(text).bytes;
}

bool StartsWithAmPm(std::string_view rest) {
    // The comparison ignores case, so "AmPm" and "ampm" match, but only the whole four-letter
    // token does: "AM" alone is not a designator.
    static constexpr std::string_view kToken = "AMPM";
    if (rest.size() < kToken.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kToken.size(); ++i) {
        char c = rest[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != kToken[i]) {
            return false;
        }
    }
    return true;
}

// Whether the hour is written on the 12-hour clock: a designator was
// written already, or the first A that follows the hour token begins AMPM.
bool TwelveHourAt(std::string_view afterHour, bool designatorWritten) {
    if (designatorWritten) {
        return true;
    }
    // Only the first A or a after the hour is tried. In "h:mm a AMPM" the stray 'a' fails
    // StartsWithAmPm, so the hour stays on the 24-hour clock.
    const std::size_t a = afterHour.find_first_of("Aa");
    return a != std::string_view::npos && StartsWithAmPm(afterHour.substr(a));
}

void AppendTwoDigits(TimeText& out, int value) {
    // value / 10 % 10 keeps only the tens digit, so a value of 100 or more shows just its last two
    // digits.
    out.Append(static_cast<char>('0' + value / 10 % 10));
    out.Append(static_cast<char>('0' + value % 10));
}

void AppendNumber(TimeText& out, int value, bool twoDigits) {
    // The one-digit form applies only below 10: with "h", hour 7 gives "7" and hour 14 still gives
    // "14".
    if (twoDigits || value >= 10) {
        AppendTwoDigits(out, value);
    } else {
        out.Append(static_cast<char>('0' + value));
    }
}

// The length of the run of `letter` at the start of `text`.
std::size_t RunLength(std::string_view text, char letter) {
    std::size_t n = 0;
    // `letter` must be lower case, since letter - 'a' + 'A' gives its capital; "hH" counts as a
    // run of two.
    while (n < text.size() && (text[n] == letter || text[n] == letter - 'a' + 'A')) {
        ++n;
    }
    return n;
}

}  // namespace

void TimeText::Append(std::string_view utf8) {
    // m_full stays set, so once a character was dropped, later and shorter characters are dropped
    // too; the text never skips one character and keeps the next.
    while (!utf8.empty() && !m_full) {
        const std::size_t n = CharLength(utf8);
        // No character is longer than four bytes, so the characters run out
        // before the bytes do.
        if (m_chars == kMaxTimeTextChars || m_size + n > m_bytes.size()) {
            m_full = true;
            return;
        }
        std::memcpy(m_bytes.data() + m_size, utf8.data(), n);
        m_size += n;
        ++m_chars;
        utf8.remove_prefix(n);
    }
}

TimeText FormatLongTime(int hour, int minute, int second, const TTimeFormatSettings& settings) {
    TimeText out;
    std::string_view pattern = settings.Pattern;
    bool designatorWritten = false;
    while (!pattern.empty()) {
        const char c = pattern.front();
        if (c == 'h' || c == 'H') {
            // The run only chooses between one and two digits. "hhh" uses two h's, and the third
            // starts another hour token.
            const std::size_t run = RunLength(pattern, 'h');
            const bool twoDigits = run >= 2;
            const std::size_t used = twoDigits ? 2 : 1;
            int shown = hour;
            // The look-ahead reads the pattern after the consumed h's. On the 12-hour clock, hours
            // 0 and 12 both show 12, and 13 shows 1.
            if (TwelveHourAt(pattern.substr(used), designatorWritten)) {
                shown = hour % 12 == 0 ? 12 : hour % 12;
            }
            AppendNumber(out, shown, twoDigits);
            pattern.remove_prefix(used);
        } else if (c == 'm' || c == 'M') {
            AppendNumber(out, minute, true);
            // Minutes and seconds always get two digits, whatever the run. At most two letters are
            // consumed, so "mmm" writes the minute twice.
            pattern.remove_prefix(std::min<std::size_t>(RunLength(pattern, 'm'), 2));
        } else if (c == 's' || c == 'S') {
            AppendNumber(out, second, true);
            pattern.remove_prefix(std::min<std::size_t>(RunLength(pattern, 's'), 2));
        } else if (StartsWithAmPm(pattern)) {
            out.Append(hour < 12 ? settings.AmText : settings.PmText);
            designatorWritten = true;
            pattern.remove_prefix(4);
        } else if (c == ':') {
            // With no separator, each ':' is dropped altogether: "h:mm" for 9:05 gives "905".
            if (settings.Separator) {
                out.Append(*settings.Separator);
            }
            pattern.remove_prefix(1);
        } else {
            // Copies one whole character, an ill-formed part included, so a multi-byte character
            // in the pattern reaches TimeText intact and counts once.
            const std::size_t n = CharLength(pattern);
            out.Append(pattern.substr(0, n));
            pattern.remove_prefix(n);
        }
    }
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t chars = 0;
    for (; !text.empty(); ++chars) {
        text.remove_prefix(CharLength(text));
    }
    return chars;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t chars) {
    std::size_t bytes = 0;
    // Stops after `chars` characters or at the end of the text, so a count beyond the text gives
    // the whole text and a count of 0 gives an empty view.
    while (bytes < text.size() && chars > 0) {
        bytes += CharLength(text.substr(bytes));
        --chars;
    }
    return text.substr(0, bytes);
}

}  // namespace teklo
