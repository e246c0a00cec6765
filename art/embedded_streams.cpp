/*
 * A linear search by exact name over EmbeddedStreams. The first match wins, and no match gives an
 * empty span.
 */
#include "art/embedded_streams.h"

namespace teklo::art {

std::span<const std::uint8_t> FindEmbeddedStream(std::string_view name) {
    for (const EmbeddedStream& stream : EmbeddedStreams()) {
        if (stream.name == name) {
            return stream.bytes;
        }
    }
    return {};
}

}  // namespace teklo::art
