/*
 * Walks a JPEG stream marker by marker from SOI to EOI, recording each segment's code, offset and
 * payload span without decoding anything. Markers without a length take two bytes. Others carry a
 * big-endian length that counts its own two bytes. An SOS segment is followed by entropy-coded
 * data whose end EndOfEntropy finds by stepping over stuffed zeros, restart markers and fill
 * bytes. Each failure becomes a message naming the byte offset of the marker, or of the position,
 * where the walk stopped.
 */
#include "art/jpeg_markers.h"

#include <cstdio>

namespace teklo::art {
namespace {

std::string At(const char* what, std::size_t offset) {
    char buffer[96];
    // snprintf cuts a message that does not fit in 95 characters rather than writing past the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%s at offset %zu", what, offset);
    return buffer;
}

bool IsRestart(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// Markers that carry no length field.
bool IsStandalone(std::uint8_t marker) {
    return marker == kMarkerSoi || marker == kMarkerEoi || marker == 0x01 || IsRestart(marker);
}

// The offset of the 0xFF that starts the first real marker at or after `from`
// in entropy-coded data, or the stream size when there is none.
std::size_t EndOfEntropy(std::span<const std::uint8_t> stream, std::size_t from) {
    std::size_t i = from;
    // Stops one byte short of the end, since a marker needs two bytes; a lone final 0xFF therefore
    // yields the stream size.
    while (i + 1 < stream.size()) {
        if (stream[i] != 0xFF) {
            ++i;
            continue;
        }
        const std::uint8_t next = stream[i + 1];
        // FF 00 is a coded 0xFF byte and FF D3 a restart marker; both belong to the scan and are
        // stepped over whole.
        if (next == 0x00 || IsRestart(next)) {
            i += 2;
        } else if (next == 0xFF) {
            ++i;  // a fill byte; the marker starts at the last 0xFF
        } else {
            return i;
        }
    }
    return stream.size();
}

}  // namespace

std::variant<JpegLayout, std::string> ReadJpegLayout(std::span<const std::uint8_t> stream) {
    // At least FF D8 is needed before any segment can be read.
    if (stream.size() < 2 || stream[0] != 0xFF || stream[1] != kMarkerSoi) {
        return std::string("the stream does not start with SOI");
    }
    JpegLayout layout;
    // SOI is recorded at offset 0 with empty payload and entropy spans.
    layout.segments.push_back({kMarkerSoi, 0, {}, {}});
    std::size_t pos = 2;
    for (;;) {
        if (pos >= stream.size()) {
            return At("no EOI: the stream ends", pos);
        }
        if (stream[pos] != 0xFF) {
            return At("a byte that starts no marker", pos);
        }
        // Fill bytes may precede a marker; the segment starts at the last 0xFF.
        while (pos + 1 < stream.size() && stream[pos + 1] == 0xFF) {
            ++pos;
        }
        // After the fill bytes, the code byte following the last 0xFF must still exist.
        if (pos + 1 >= stream.size()) {
            return At("no EOI: the stream ends inside a marker", pos);
        }
        const std::size_t offset = pos;
        const std::uint8_t marker = stream[pos + 1];
        pos += 2;
        if (marker == 0x00) {
            return At("a stuffed zero outside entropy-coded data", offset);
        }
        if (marker == kMarkerSoi) {
            return At("a second SOI", offset);
        }
        if (IsStandalone(marker)) {
            layout.segments.push_back({marker, offset, {}, {}});
            if (marker == kMarkerEoi) {
                // A 1000-byte stream whose EOI occupies bytes 996 and 997 leaves pos at 998, so
                // trailingBytes is 2.
                layout.trailingBytes = stream.size() - pos;
                return layout;
            }
            continue;
        }
        if (stream.size() - pos < 2) {
            return At("a segment length cut off by the end of the stream", offset);
        }
        // The length counts its own two bytes: 00 10 gives 16, a 14-byte payload starting at pos +
        // 2.
        const std::size_t length = std::size_t{stream[pos]} << 8 | stream[pos + 1];
        if (length < 2) {
            return At("a segment length below 2", offset);
        }
        // The length is checked against the bytes left from pos, so the subspan and the advance
        // stay inside the stream.
        if (length > stream.size() - pos) {
            return At("a segment length running past the end of the stream", offset);
        }
        JpegSegment segment{marker, offset, stream.subspan(pos + 2, length - 2), {}};
        pos += length;
        if (marker == kMarkerSos) {
            // pos is now just past the SOS header, where the scan's coded data begins.
            const std::size_t end = EndOfEntropy(stream, pos);
            // Reaching the end means no marker follows the scan, so no EOI can follow either.
            if (end >= stream.size()) {
                return At("no EOI: the entropy-coded data of the scan runs to the end", offset);
            }
            segment.entropy = stream.subspan(pos, end - pos);
            // The walk resumes at the 0xFF of the marker that ended the scan, which the loop
            // checks next.
            pos = end;
        }
        layout.segments.push_back(segment);
    }
}

}  // namespace teklo::art
