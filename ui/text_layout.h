#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "font.h"
#include "geometry.h"
#include "text_metrics.h"

namespace teklo::ui {

// What has been measured of one face: its line height, its tab stops and
// the characters laid out in it, so a new text in the same face measures
// only characters it has not met before. It holds the last kCharacters
// characters measured; a face of another font forgets them all.
class FaceMeasures {
  public:
    static constexpr std::size_t kCharacters = 48;

    // Takes `font`'s face, forgetting the measures of another one; the
    // colour plays no part.
    void Use(const TFont& font, const TextMetrics& metrics);
    // Moves on with every change of face, so layouts can tell whether they
    // were made in the same one.
    std::uint64_t Generation() const { return m_generation; }

    int LineHeight() const { return m_lineHeight; }  // pixels
    int TabWidth(const TextMetrics& metrics);        // pixels between tab stops
    CharacterExtents Of(char32_t c, const TextMetrics& metrics);

  private:
    bool SameFace(const TFont& font) const;

    TFont m_font;
    std::uint64_t m_generation = 0;  // 0: no face yet
    int m_lineHeight = 0;            // pixels
    int m_tabWidth = -1;             // pixels, measured at the first tab
    std::array<char32_t, kCharacters> m_codes{};
    std::array<CharacterExtents, kCharacters> m_extents{};
    std::size_t m_count = 0;
    std::size_t m_next = 0;  // the entry the next new character takes once all are used
};

// The length of the UTF-8 sequence of a well-formed character.
constexpr std::size_t EncodedLength(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// One character of a line as it is drawn.
struct TextCell {
    char32_t code = 0;
    int x = 0;        // pixels: where the pen stands, from the line's start
    int advance = 0;  // pixels
    TRect ink;        // pixels, from the line box's top-left corner; empty: draws nothing

    friend bool operator==(const TextCell&, const TextCell&) = default;
};

// One line of text laid out character by character as DrawTextLine draws
// it, tabs at their stops. The cells' storage is reused, so a text no
// longer than one laid out before allocates nothing.
//
// A text that needs shaping (see NeedsShaping) is laid out whole: its
// glyphs, their order and their places depend on their neighbours, so no
// character has a cell of its own. Such a layout is invalid and empty, as
// for a text that is not well-formed, and whoever shows the text draws and
// measures its whole line.
class TextLayout {
  public:
    // Lays out `text` in the face `measures` uses. Text that is not
    // well-formed UTF-8, or that needs shaping, is not laid out: the layout
    // is then invalid and empty.
    void Assign(std::string_view text, FaceMeasures& measures, const TextMetrics& metrics);
    // Lays out `text`, whose first `unchanged` bytes are those of the text
    // laid out last: in the same face, the characters among them keep
    // their cells and only the rest is laid out.
    void Replace(std::string_view text, std::size_t unchanged, FaceMeasures& measures,
                 const TextMetrics& metrics);
    // The cells the last Replace kept; none after Assign.
    std::size_t Kept() const { return m_kept; }

    bool Valid() const { return m_valid; }
    std::span<const TextCell> Cells() const { return m_cells; }
    int Width() const { return m_width; }  // pixels
    // The face's generation the layout was made in.
    std::uint64_t Face() const { return m_face; }

  private:
    // Lays out `rest` after the cells there are, its first pen place at x.
    void LayOut(std::string_view rest, int x, FaceMeasures& measures, const TextMetrics& metrics);

    std::vector<TextCell> m_cells;
    std::size_t m_kept = 0;
    bool m_valid = false;
    int m_width = 0;  // pixels
    std::uint64_t m_face = 0;
};

}  // namespace teklo::ui
