#include "small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace teklo {
namespace {

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t cap) {
    // Opening without waiting matters for a FIFO, whose plain open waits
    // for a writer; it is then turned away by its type like any other
    // file that is not regular.
    const FileDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > cap) {
        return std::nullopt;
    }
    // One byte more than the cap tells a file that grew since fstat.
    std::string text(cap + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t got = read(file.fd, text.data() + length, text.size() - length);
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    if (length > cap) {
        return std::nullopt;
    }
    text.resize(length);
    return text;
}

}  // namespace teklo
