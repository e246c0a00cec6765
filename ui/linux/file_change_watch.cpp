#include "ui/linux/file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace teklo::ui::sys {

FileChangeWatch::FileChangeWatch(const std::vector<std::string>& files) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    for (const std::string& file : files) {
        const std::size_t slash = file.rfind('/');
        if (slash == std::string::npos || slash + 1 >= file.size()) {
            continue;
        }
        const std::string folder = slash == 0 ? "/" : file.substr(0, slash);
        const int descriptor =
            inotify_add_watch(m_fd, folder.c_str(),
                              IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM);
        if (descriptor >= 0) {
            m_watched.push_back({descriptor, file.substr(slash + 1)});
        }
    }
}

FileChangeWatch::~FileChangeWatch() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool FileChangeWatch::ReadChanges() {
    bool concerned = false;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t size = read(m_fd, buffer.data(), buffer.size());
        if (size <= 0) {
            return concerned;
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= size;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof(inotify_event);
            for (const Watched& w : m_watched) {
                if (w.descriptor == event.wd && event.len > 0 && w.name == name) {
                    concerned = true;
                }
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

}  // namespace teklo::ui::sys
