#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "paint_key.h"

namespace teklo::ui {

// How much a store of kept copies may hold.
struct KeptCopiesLimits {
    std::size_t copies = 0;
    std::int64_t pixels = 0;      // all copies together
    std::int64_t areaPixels = 0;  // one copy
};

// A bounded store of copies of painted areas, each found by the key of
// what it shows. It holds at most `limits.copies` copies and
// `limits.pixels` pixels; to make room, the least recently used go first.
// Its storage is made once, so finding and keeping allocate nothing
// beyond the copies themselves.
template <typename Copy>
class KeptCopies {
  public:
    explicit KeptCopies(const KeptCopiesLimits& limits)
        : m_limits(limits), m_entries(limits.copies), m_hashes(limits.copies) {}

    const KeptCopiesLimits& Limits() const { return m_limits; }
    std::size_t Count() const { return m_count; }
    std::int64_t Pixels() const { return m_pixels; }  // of every copy kept
    std::uint64_t Hits() const { return m_hits; }
    std::uint64_t Misses() const { return m_misses; }

    // Whether an area of this many pixels is kept at all: a large one
    // would push out many small ones that are asked for more often.
    bool Admits(std::int64_t pixels) const {
        return pixels > 0 && pixels <= m_limits.areaPixels && pixels <= m_limits.pixels;
    }

    // The copy kept for `key`, now the most recently used; nullptr when
    // there is none. A copy whose key names an object that has been
    // destroyed since is dropped: what `key` names at the same address is
    // another object.
    Copy* Find(const PaintKey& key) {
        if (!key.Full()) {
            if (Entry* entry = Held(key, key.Hash())) {
                if (!entry->key.Outlived()) {
                    entry->lastUse = ++m_clock;
                    ++m_hits;
                    return &entry->copy;
                }
                Drop(*entry);
            }
        }
        ++m_misses;
        return nullptr;
    }

    // Keeps `copy` of `pixels` pixels for `key`, dropping the least
    // recently used copies until it fits. A key already kept is replaced.
    void Keep(const PaintKey& key, std::int64_t pixels, Copy copy) {
        if (key.Full() || !Admits(pixels) || m_entries.empty()) {
            return;
        }
        const std::uint64_t hash = key.Hash();
        if (Entry* entry = Held(key, hash)) {
            Drop(*entry);
        }
        Entry* slot = nullptr;
        for (;;) {
            slot = nullptr;
            Entry* oldest = nullptr;
            for (Entry& entry : m_entries) {
                if (!entry.held) {
                    slot = slot != nullptr ? slot : &entry;
                } else if (oldest == nullptr || entry.lastUse < oldest->lastUse) {
                    oldest = &entry;
                }
            }
            if (slot != nullptr && m_pixels + pixels <= m_limits.pixels) {
                break;
            }
            Drop(*oldest);
        }
        slot->key = key;
        m_hashes[static_cast<std::size_t>(slot - m_entries.data())] = hash;
        slot->pixels = pixels;
        slot->lastUse = ++m_clock;
        slot->copy = std::move(copy);
        slot->held = true;
        ++m_count;
        m_pixels += pixels;
    }

    // Drops every copy.
    void Clear() {
        for (Entry& entry : m_entries) {
            if (entry.held) {
                Drop(entry);
            }
        }
    }

  private:
    struct Entry {
        PaintKey key;
        std::int64_t pixels = 0;
        std::uint64_t lastUse = 0;
        Copy copy{};
        bool held = false;
    };

    // The entry that holds `key`, whose hash is `hash`.
    Entry* Held(const PaintKey& key, std::uint64_t hash) {
        for (std::size_t i = 0; i < m_hashes.size(); ++i) {
            if (m_hashes[i] == hash && m_entries[i].held && m_entries[i].key == key) {
                return &m_entries[i];
            }
        }
        return nullptr;
    }

    void Drop(Entry& entry) {
        entry.key.Clear();  // lets go of the lifetimes it noted
        entry.copy = Copy{};
        entry.held = false;
        --m_count;
        m_pixels -= entry.pixels;
    }

    KeptCopiesLimits m_limits;
    std::vector<Entry> m_entries;
    std::vector<std::uint64_t> m_hashes;  // of the entries' keys, apart so a search reads few bytes
    std::size_t m_count = 0;
    std::int64_t m_pixels = 0;
    std::uint64_t m_clock = 0;  // counts uses, to tell the least recent
    std::uint64_t m_hits = 0;
    std::uint64_t m_misses = 0;
};

}  // namespace teklo::ui
