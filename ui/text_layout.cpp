/*
 * Caches per-face measures and lays out one line of UTF-8 text into per-character cells.
 * FaceMeasures holds the current font's line height, a tab width measured on first need and a
 * small ring of character extents, and bumps its generation with each new face. TextLayout records
 * the generation it was made in, so Replace reuses the cells before an edit only in the same face.
 * Use must come before any layout, since Of and TabWidth measure in the stored font.
 */
#include "text_layout.h"

#include <optional>

#include "face/utf8.h"
#include "needs_shaping.h"

namespace teklo::ui {

// Generation 0 means no font has been taken yet, so the first Use always measures, even for a
// default font.
bool FaceMeasures::SameFace(const TFont& font) const {
    return m_generation != 0 && m_font.Height == font.Height && m_font.Bold == font.Bold &&
           m_font.Name == font.Name;
}

void FaceMeasures::Use(const TFont& font, const TextMetrics& metrics) {
    if (SameFace(font)) {
        return;
    }
    m_font = font;
    // The new generation makes every layout made in the old face fail Replace's check and be laid
    // out whole.
    ++m_generation;
    m_lineHeight = metrics.LineHeight(font);
    // -1 defers measuring the tab width until a tab is laid out.
    m_tabWidth = -1;
    m_count = 0;
    m_next = 0;
}

int FaceMeasures::TabWidth(const TextMetrics& metrics) {
    if (m_tabWidth < 0) {
        m_tabWidth = kTabStopChars * metrics.AverageCharWidth(m_font);
    }
    return m_tabWidth;
}

CharacterExtents FaceMeasures::Of(char32_t c, const TextMetrics& metrics) {
    for (std::size_t i = 0; i < m_count; ++i) {
        if (m_codes[i] == c) {
            return m_extents[i];
        }
    }
    const CharacterExtents extents = metrics.Extents(m_font, c);
    // Until all 48 entries are used, a new character takes the next free one; after that m_next
    // cycles over them, oldest first, so the 49th character overwrites entry 0 and the 50th entry
    // 1.
    std::size_t slot = m_count;
    if (m_count < kCharacters) {
        ++m_count;
    } else {
        slot = m_next;
        m_next = (m_next + 1) % kCharacters;
    }
    m_codes[slot] = c;
    m_extents[slot] = extents;
    return extents;
}

void TextLayout::Assign(std::string_view text, FaceMeasures& measures, const TextMetrics& metrics) {
    m_face = measures.Generation();
    m_cells.clear();
    m_kept = 0;
    LayOut(text, 0, measures, metrics);
}

void TextLayout::Replace(std::string_view text, std::size_t unchanged, FaceMeasures& measures,
                         const TextMetrics& metrics) {
    // A layout that is invalid, made in another face, or given an unchanged count longer than the
    // text keeps no cells and is laid out again.
    if (!m_valid || m_face != measures.Generation() || unchanged > text.size()) {
        Assign(text, measures, metrics);
        return;
    }
    // Back to the start of the character the first new byte falls in.
    while (unchanged > 0 && unchanged < text.size() &&
           (static_cast<unsigned char>(text[unchanged]) & 0xC0) == 0x80) {
        --unchanged;
    }
    // Counts lead bytes, one per character, giving the number of cells before the edit. For "aé"
    // with unchanged 3, the lead bytes are at 0 and 1 and byte 2 is a continuation, so kept is 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < unchanged; ++i) {
        kept += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    // More characters than cells means the old text was not the prefix assumed, so the layout
    // starts over.
    if (kept > m_cells.size()) {
        Assign(text, measures, metrics);
        return;
    }
    // The first new character's pen place is the old cell's x, or the old width when the text only
    // grew at its end.
    const int x = kept < m_cells.size() ? m_cells[kept].x : m_width;
    m_cells.resize(kept);
    m_kept = kept;
    LayOut(text.substr(unchanged), x, measures, metrics);
}

void TextLayout::LayOut(std::string_view rest, int x, FaceMeasures& measures,
                        const TextMetrics& metrics) {
    m_valid = true;
    while (!rest.empty()) {
        const std::optional<char32_t> c = FirstCodePoint(rest);
        // An undecodable character or one that needs shaping empties the layout and leaves it
        // invalid, so a later Replace falls back to Assign.
        if (!c || NeedsShaping(*c)) {
            m_cells.clear();
            m_kept = 0;
            m_valid = false;
            m_width = 0;
            return;
        }
        TextCell cell{*c, x, 0, {}};
        if (*c == U'\t') {
            // A tab runs to the next stop after x, so its advance depends on what precedes it.
            cell.advance = NextTabStop(x, measures.TabWidth(metrics)) - x;
        } else {
            const CharacterExtents extents = measures.Of(*c, metrics);
            cell.advance = extents.advance;
            // Empty ink is stored as TRect{} instead of being offset, so every cell that draws
            // nothing holds the same value.
            cell.ink = extents.ink.IsEmpty() ? TRect{} : extents.ink.Offset(x, 0);
        }
        m_cells.push_back(cell);
        x += cell.advance;
        rest.remove_prefix(EncodedLength(*c));
    }
    m_width = x;
}

}  // namespace teklo::ui
