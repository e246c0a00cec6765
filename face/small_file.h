#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace teklo {

// The text of a regular file of at most `cap` bytes, read without ever
// waiting. Anything else (missing, unreadable, a FIFO, a device, a folder,
// longer than the cap) gives none: a FIFO's plain open waits for a writer
// and a device may never end, and a configuration file must do neither.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t cap);

}  // namespace teklo
