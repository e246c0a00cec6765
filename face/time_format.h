#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace teklo {

// How the time of day is written. Texts are UTF-8; lengths are counted in
// characters (code points), never in bytes.
struct TTimeFormatSettings {
    std::string Pattern = "h:mm:ss AMPM";  // one of the six forms ReadTimeFormatSettings builds
    std::optional<std::string> Separator = ":";  // one character, or none; replaces each ':'
    std::string AmText = "am";  // hours 0 to 11; at most kMaxDesignatorChars characters
    std::string PmText = "pm";  // hours 12 to 23; at most kMaxDesignatorChars characters
    friend bool operator==(const TTimeFormatSettings&, const TTimeFormatSettings&) = default;
};

constexpr std::size_t kMaxDesignatorChars = 255;
constexpr std::size_t kMaxTimeTextChars = 256;

// A rendered time text held without heap memory: at most kMaxTimeTextChars
// characters of up to four bytes each. Appending past the cap drops the rest:
// once a character did not fit, nothing more is appended.
class TimeText {
  public:
    void Append(std::string_view utf8);
    void Append(char c) {
        // Digits and separators, most of any time text, go straight in.
        if (static_cast<unsigned char>(c) < 0x80 && !m_full && m_chars < kMaxTimeTextChars &&
            m_size < m_bytes.size()) {
            m_bytes[m_size++] = c;
            ++m_chars;
            return;
        }
        Append(std::string_view(&c, 1));
    }
    std::string_view View() const { return {m_bytes.data(), m_size}; }
    std::size_t Chars() const { return m_chars; }

  private:
    std::array<char, kMaxTimeTextChars * 4> m_bytes{};
    std::size_t m_size = 0;
    std::size_t m_chars = 0;
    bool m_full = false;  // a character was dropped
};

// Renders settings.Pattern for a time of day (hour 0 to 23).
TimeText FormatLongTime(int hour, int minute, int second, const TTimeFormatSettings& settings);

// The number of characters in a UTF-8 text, and its first `chars` characters;
// each ill-formed part (see FirstCharacter) counts as one.
std::size_t Utf8Length(std::string_view text);
std::string_view Utf8Prefix(std::string_view text, std::size_t chars);

}  // namespace teklo
