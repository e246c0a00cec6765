#include "paint_key_recorder.h"

#include <cstddef>
#include <cstdint>

namespace teklo::ui {
namespace {

using Key = PaintKey;

// Whether `utf8` is well-formed: no stray or missing continuation byte,
// no overlong form, no surrogate and nothing beyond U+10FFFF. Each lead
// byte bounds the byte after it; the others are plain continuations.
bool WellFormed(std::string_view utf8) {
    const auto* at = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = at + utf8.size();
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // Two bytes, as Cyrillic takes: a lead from C2 to DF and one
        // continuation.
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (end - at < 2 || (at[1] & 0xC0) != 0x80) {
                return false;
            }
            at += 2;
            continue;
        }
        std::ptrdiff_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;    // no overlong form
            high = lead == 0xED ? 0x9F : high;  // no surrogate
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;    // no overlong form
            high = lead == 0xF4 ? 0x8F : high;  // nothing past U+10FFFF
        } else {
            return false;
        }
        if (end - at < length || at[1] < low || at[1] > high) {
            return false;
        }
        for (std::ptrdiff_t i = 2; i < length; ++i) {
            if ((at[i] & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

}  // namespace

// Each call's fixed-size arguments go in as one row of words, then what
// has a length of its own.

void PaintKeyRecorder::FillRect(const TRect& rect, Rgb color) {
    const std::uint32_t words[] = {Key::Word(PaintKeyPart::Fill), Key::Word(rect.Left),
                                   Key::Word(rect.Top),           Key::Word(rect.Right),
                                   Key::Word(rect.Bottom),        Key::Word(color)};
    m_key.AddWords(words);
}

std::optional<std::string> PaintKeyRecorder::DrawPicture(TPicture& picture, TPoint topLeft,
                                                         const TRect& clip) {
    const std::uint32_t words[] = {Key::Word(PaintKeyPart::Picture),
                                   Key::Word(topLeft.X),
                                   Key::Word(topLeft.Y),
                                   Key::Word(clip.Left),
                                   Key::Word(clip.Top),
                                   Key::Word(clip.Right),
                                   Key::Word(clip.Bottom)};
    m_key.AddWords(words);
    m_key.Add(&picture, picture.Lifetime());
    return std::nullopt;
}

void PaintKeyRecorder::DrawText(TPoint topLeft, std::string_view utf8, const TFont& font, Rgb color,
                                const TRect& clip) {
    // How a surface draws bytes that are no characters is its own affair,
    // not something a key can say; such text is rare, and painted every
    // time.
    m_keyed = m_keyed && WellFormed(utf8);
    // Every field of the font but its colour decides the glyphs; the
    // colour drawn is `color`, already resolved. Naming the fields here
    // stops the build when the font gains one this key does not hold.
    const auto& [name, height, bold, unresolvedColor] = font;
    static_cast<void>(unresolvedColor);
    const std::uint32_t words[] = {Key::Word(PaintKeyPart::Text),
                                   Key::Word(topLeft.X),
                                   Key::Word(topLeft.Y),
                                   Key::Word(color),
                                   Key::Word(height),
                                   Key::Word(bold),
                                   Key::Word(clip.Left),
                                   Key::Word(clip.Top),
                                   Key::Word(clip.Right),
                                   Key::Word(clip.Bottom)};
    m_key.AddWords(words);
    m_key.Add(utf8);
    m_key.Add(std::string_view(name));
}

}  // namespace teklo::ui
