#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "face/color.h"

namespace teklo::ui {

// What opens each part of a key, so the parts of different kinds never
// read alike: the painted area, and each drawing call made in it.
enum class PaintKeyPart : std::uint32_t { Area = 1, Fill, Text, Picture };

// Everything that decides the pixels of one painted area, written out as
// 32-bit words: two areas whose keys are equal are painted alike, pixel
// for pixel. The key has a fixed capacity and never allocates; a key that
// did not fit is full and matches no other.
//
// An object named by its address (a picture) is only the same while it
// lives: the key notes its lifetime beside the words, and a kept key whose
// object has since gone is outlived, so a later object at the same address
// is never taken for it.
class PaintKey {
  public:
    static constexpr std::size_t kCapacity = 96;  // words
    static constexpr std::size_t kObjects = 4;    // named by address

    void Clear() {
        m_size = 0;
        m_full = false;
        for (std::size_t i = 0; i < m_objects; ++i) {
            m_lifetimes[i].reset();
        }
        m_objects = 0;
    }
    bool Full() const { return m_full; }
    // Whether an object the key names by its address has been destroyed.
    bool Outlived() const {
        for (std::size_t i = 0; i < m_objects; ++i) {
            if (m_lifetimes[i].expired()) {
                return true;
            }
        }
        return false;
    }
    std::span<const std::uint32_t> Words() const { return {m_words.data(), m_size}; }

    // Values as the words they are written as.
    static constexpr std::uint32_t Word(std::uint32_t value) { return value; }
    static constexpr std::uint32_t Word(std::int32_t value) {
        return static_cast<std::uint32_t>(value);
    }
    static constexpr std::uint32_t Word(bool value) { return value ? 1u : 0u; }
    static constexpr std::uint32_t Word(PaintKeyPart part) {
        return static_cast<std::uint32_t>(part);
    }
    static constexpr std::uint32_t Word(Rgb c) {
        return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    }

    void Add(std::uint32_t value) {
        if (m_size == kCapacity) {
            m_full = true;
            return;
        }
        m_words[m_size++] = value;
    }
    // Several words at once, the room for them looked at once.
    void AddWords(std::span<const std::uint32_t> words) {
        if (kCapacity - m_size < words.size()) {
            m_size = kCapacity;
            m_full = true;
            return;
        }
        std::copy(words.begin(), words.end(),
                  m_words.begin() + static_cast<std::ptrdiff_t>(m_size));
        m_size += words.size();
    }
    void Add(PaintKeyPart part) { Add(Word(part)); }
    // Text goes in with its length first, so two texts in a row cannot
    // read as another two; its bytes fill the words after it, four to a
    // word, the last padded with zeros.
    void Add(std::string_view text) {
        Add(static_cast<std::uint32_t>(text.size()));
        const std::size_t words = (text.size() + 3) / 4;
        if (words == 0) {
            return;
        }
        if (kCapacity - m_size < words) {
            m_size = kCapacity;
            m_full = true;
            return;
        }
        m_words[m_size + words - 1] = 0;
        std::memcpy(&m_words[m_size], text.data(), text.size());
        m_size += words;
    }
    // An object by its address, which names it for as long as `lifetime`
    // has not expired.
    void Add(const void* address, std::weak_ptr<const void> lifetime) {
        const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
        const std::uint32_t words[] = {static_cast<std::uint32_t>(value),
                                       static_cast<std::uint32_t>(value >> 32)};
        AddWords(words);
        if (m_objects == kObjects) {
            m_full = true;
            return;
        }
        m_lifetimes[m_objects++] = std::move(lifetime);
    }

    // Mixes the words two at a time, and the high bits into the low ones
    // at the end; equal keys are still compared in full, so the hash only
    // needs to spread them.
    std::uint64_t Hash() const {
        constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15u;
        std::uint64_t hash = m_size;
        std::size_t i = 0;
        for (; i + 1 < m_size; i += 2) {
            std::uint64_t pair = 0;
            std::memcpy(&pair, &m_words[i], sizeof pair);
            hash = (hash ^ pair) * kOdd;
        }
        if (i < m_size) {
            hash = (hash ^ m_words[i]) * kOdd;
        }
        return hash ^ hash >> 29;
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
    std::array<std::weak_ptr<const void>, kObjects> m_lifetimes{};
    std::size_t m_objects = 0;
};

}  // namespace teklo::ui
