#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace teklo::art {

// One marker segment of a JPEG stream. The spans point into the stream that
// was walked, so they live only as long as that stream.
struct JpegSegment {
    std::uint8_t marker = 0;  // the byte after 0xFF: 0xD8 SOI, 0xDB DQT, 0xDA SOS ...
    std::size_t offset = 0;   // bytes from the stream start to the 0xFF before the code
    std::span<const std::uint8_t> payload;  // after the two length bytes; empty for SOI and EOI
    std::span<const std::uint8_t> entropy;  // SOS only: the coded data up to the next marker
};

struct JpegLayout {
    std::vector<JpegSegment> segments;  // SOI first, EOI last, in stream order
    std::size_t trailingBytes = 0;      // bytes after EOI
};

// Walks a stream from SOI to EOI without decoding it. A stream that does not
// start with SOI, holds bytes between segments that are not a marker, has a
// segment length that runs past its end, or has no EOI gives an error message.
// Restart markers and stuffed 0xFF 0x00 pairs stay inside a scan's entropy span.
std::variant<JpegLayout, std::string> ReadJpegLayout(std::span<const std::uint8_t> stream);

// Marker codes used by the walker and its callers.
inline constexpr std::uint8_t kMarkerSoi = 0xD8;
inline constexpr std::uint8_t kMarkerEoi = 0xD9;
inline constexpr std::uint8_t kMarkerSos = 0xDA;
inline constexpr std::uint8_t kMarkerDqt = 0xDB;
inline constexpr std::uint8_t kMarkerDri = 0xDD;
inline constexpr std::uint8_t kMarkerApp0 = 0xE0;
inline constexpr std::uint8_t kMarkerSof0 = 0xC0;
inline constexpr std::uint8_t kMarkerDht = 0xC4;
inline constexpr std::uint8_t kMarkerCom = 0xFE;

}  // namespace teklo::art
