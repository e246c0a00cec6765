#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace teklo::art {

// One file of art/pictures, compiled into the program byte for byte.
struct EmbeddedStream {
    std::string_view name;  // the file name, such as "picture1.jpg"
    std::span<const std::uint8_t> bytes;
};

// Every carried file, in file-name order.
std::span<const EmbeddedStream> EmbeddedStreams();

// The carried file of that name; empty when the program carries none.
std::span<const std::uint8_t> FindEmbeddedStream(std::string_view name);

}  // namespace teklo::art
