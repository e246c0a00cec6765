#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace teklo::art {

// Little-endian fields of BMP and icon headers. The caller has checked that
// `at` plus the field's size lies inside `bytes`.
inline std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

inline std::int32_t LeSigned32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(Le32(bytes, at));
}

}  // namespace teklo::art
