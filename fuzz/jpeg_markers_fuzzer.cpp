// The JPEG marker walker over any bytes. A walk that succeeds must account
// for every byte of the stream: segments in order, fill bytes between them,
// and the bytes after EOI.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "art/jpeg_markers.h"
#include "fuzz/property.h"

using teklo::fuzz::Require;

namespace {

bool IsRestart(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

bool IsStandalone(std::uint8_t marker) {
    // SOI, EOI, 0x01 and the eight restart markers carry no length field, which is what
    // CheckLayout relies on.
    return marker == teklo::art::kMarkerSoi || marker == teklo::art::kMarkerEoi || marker == 0x01 ||
           IsRestart(marker);
}

bool Within(std::span<const std::uint8_t> part, std::span<const std::uint8_t> stream) {
    // An empty span passes whatever its pointer is; a non-empty one must lie wholly inside the
    // stream.
    return part.empty() || (part.data() >= stream.data() &&
                            part.data() + part.size() <= stream.data() + stream.size());
}

// Entropy-coded data holds no marker but restarts, stuffed zeros and fill bytes.
void CheckEntropy(std::span<const std::uint8_t> entropy) {
    // i + 1 < size stops before the last byte, so a final 0xFF has no following byte to check.
    for (std::size_t i = 0; i + 1 < entropy.size(); ++i) {
        if (entropy[i] == 0xFF) {
            const std::uint8_t next = entropy[i + 1];
            Require(next == 0x00 || next == 0xFF || IsRestart(next),
                    "no marker inside a scan's entropy-coded data");
        }
    }
}

void CheckLayout(const teklo::art::JpegLayout& layout, std::span<const std::uint8_t> stream) {
    const auto& segments = layout.segments;
    Require(segments.size() >= 2 && segments.front().marker == teklo::art::kMarkerSoi &&
                segments.front().offset == 0 && segments.back().marker == teklo::art::kMarkerEoi,
            "SOI first, EOI last");
    std::size_t end = 0;  // of the previous segment
    for (const teklo::art::JpegSegment& segment : segments) {
        // `end` is where the previous segment, with its payload and entropy data, ended. offset +
        // 2 <= size keeps the two marker bytes readable for the check below.
        Require(segment.offset >= end && segment.offset + 2 <= stream.size(),
                "segments follow each other inside the stream");
        // Any gap between segments may hold only 0xFF fill bytes.
        for (std::size_t i = end; i < segment.offset; ++i) {
            Require(stream[i] == 0xFF, "only fill bytes stand between segments");
        }
        Require(stream[segment.offset] == 0xFF && stream[segment.offset + 1] == segment.marker,
                "a segment starts with its marker");
        Require(Within(segment.payload, stream) && Within(segment.entropy, stream),
                "payload and entropy lie in the stream");
        end = segment.offset + 2;
        if (!IsStandalone(segment.marker)) {
            Require(end + 2 <= stream.size(), "a segment's length lies in the stream");
            // The length is big-endian and counts its own two bytes: 0x00 0x10 gives 16, so the
            // payload is 14 bytes.
            const std::size_t length = std::size_t{stream[end]} << 8 | stream[end + 1];
            Require(segment.payload.data() == stream.data() + end + 2 &&
                        segment.payload.size() + 2 == length,
                    "the payload follows the length, as long as it says");
            end += length;
        } else {
            Require(segment.payload.empty(), "a marker without a length has no payload");
        }
        if (segment.marker == teklo::art::kMarkerSos) {
            // Empty entropy data may have any pointer; otherwise it must start right after the SOS
            // header and payload.
            Require(segment.entropy.empty() || segment.entropy.data() == stream.data() + end,
                    "a scan's entropy-coded data follows its header");
            CheckEntropy(segment.entropy);
            end += segment.entropy.size();
        } else {
            Require(segment.entropy.empty(), "only a scan has entropy-coded data");
        }
    }
    // trailingBytes must cover exactly the bytes after the last segment, so every byte of the
    // stream is accounted for.
    Require(end + layout.trailingBytes == stream.size(), "the bytes after EOI are counted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);
    const auto walked = teklo::art::ReadJpegLayout(stream);
    if (const auto* error = std::get_if<std::string>(&walked)) {
        // Any error text is accepted here; only an empty one fails.
        Require(!error->empty(), "a failed walk says why");
        return 0;
    }
    CheckLayout(std::get<teklo::art::JpegLayout>(walked), stream);
    return 0;
}
