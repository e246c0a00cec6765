#pragma once

#include <algorithm>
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
enum class PaintKeyPart : std::uint8_t { Area = 1, Image, Label };

// Everything that decides the pixels of one painted area, written out as
// bytes: two areas whose keys are equal are painted alike, pixel for
// pixel. The key has a fixed capacity and never allocates; a key that did
// not fit is full and matches no other.
class PaintKey {
  public:
    static constexpr std::size_t kCapacity = 384;  // bytes

    void Clear() {
        m_size = 0;
        m_full = false;
    }
    bool Full() const { return m_full; }
    std::span<const std::uint8_t> Bytes() const { return {m_bytes.data(), m_size}; }

    void Add(PaintKeyPart part) { Put(&part, 1); }
    void Add(std::int32_t value) { Put(&value, sizeof value); }
    void Add(std::uint32_t value) { Put(&value, sizeof value); }
    void Add(std::uint64_t value) { Put(&value, sizeof value); }
    void Add(bool value) {
        const std::uint8_t byte = value ? 1 : 0;
        Put(&byte, 1);
    }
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
        Put(text.data(), text.size());
    }

    // Mixes the bytes eight at a time; equal keys are still compared in
    // full, so the hash only needs to spread them.
    std::uint64_t Hash() const {
        std::uint64_t hash = m_size;
        for (std::size_t i = 0; i < m_size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, m_bytes.data() + i, std::min<std::size_t>(8, m_size - i));
            hash = (hash ^ word) * 0x9e3779b97f4a7c15u;
            hash ^= hash >> 29;
        }
        return hash;
    }

    friend bool operator==(const PaintKey& a, const PaintKey& b) {
        return !a.m_full && !b.m_full && a.m_size == b.m_size &&
               std::memcmp(a.m_bytes.data(), b.m_bytes.data(), a.m_size) == 0;
    }

  private:
    void Put(const void* data, std::size_t size) {
        if (m_full || size > kCapacity - m_size) {
            m_full = true;
            return;
        }
        std::memcpy(m_bytes.data() + m_size, data, size);
        m_size += size;
    }

    std::array<std::uint8_t, kCapacity> m_bytes{};
    std::size_t m_size = 0;
    bool m_full = false;
};

}  // namespace teklo::ui
