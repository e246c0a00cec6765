#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "face/color.h"
#include "geometry.h"

namespace teklo::ui {

// What opens each part of a key, so the parts of different kinds never
// read alike.
enum class PaintKeyPart : std::uint32_t { Area = 1, Image, Label };

// Everything that decides the pixels of one painted area, written out as
// 32-bit words: two areas whose keys are equal are painted alike, pixel
// for pixel. The key has a fixed capacity and never allocates; a key that
// did not fit is full and matches no other.
class PaintKey {
  public:
    static constexpr std::size_t kCapacity = 96;  // words

    void Clear() {
        m_size = 0;
        m_full = false;
    }
    bool Full() const { return m_full; }
    std::span<const std::uint32_t> Words() const { return {m_words.data(), m_size}; }

    void Add(std::uint32_t value) {
        if (m_size == kCapacity) {
            m_full = true;
            return;
        }
        m_words[m_size++] = value;
    }
    void Add(PaintKeyPart part) { Add(static_cast<std::uint32_t>(part)); }
    void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
    void Add(std::uint64_t value) {
        Add(static_cast<std::uint32_t>(value));
        Add(static_cast<std::uint32_t>(value >> 32));
    }
    void Add(bool value) { Add(std::uint32_t{value ? 1u : 0u}); }
    void Add(TPoint p) {
        Add(std::int32_t{p.X});
        Add(std::int32_t{p.Y});
    }
    void Add(const TRect& r) {
        Add(r.TopLeft());
        Add(TPoint{r.Right, r.Bottom});
    }
    void Add(Rgb c) { Add(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b); }
    // Text goes in with its length first, so two texts in a row cannot
    // read as another two.
    void Add(std::string_view text) {
        Add(static_cast<std::uint32_t>(text.size()));
        for (std::size_t at = 0; at < text.size(); at += 4) {
            std::uint32_t word = 0;
            std::memcpy(&word, text.data() + at, text.size() - at < 4 ? text.size() - at : 4);
            Add(word);
        }
    }

    // Mixes the words two at a time; equal keys are still compared in
    // full, so the hash only needs to spread them.
    std::uint64_t Hash() const {
        std::uint64_t hash = m_size;
        for (std::size_t i = 0; i < m_size; i += 2) {
            const std::uint64_t pair =
                m_words[i] | (i + 1 < m_size ? std::uint64_t{m_words[i + 1]} << 32 : 0);
            hash = (hash ^ pair) * 0x9e3779b97f4a7c15u;
            hash ^= hash >> 29;
        }
        return hash;
    }

    friend bool operator==(const PaintKey& a, const PaintKey& b) {
        return !a.m_full && !b.m_full && a.m_size == b.m_size &&
               std::memcmp(a.m_words.data(), b.m_words.data(), a.m_size * sizeof(std::uint32_t)) ==
                   0;
    }

  private:
    std::array<std::uint32_t, kCapacity> m_words{};
    std::size_t m_size = 0;
    bool m_full = false;
};

}  // namespace teklo::ui
