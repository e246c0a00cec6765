#include "ui/linux/file_change_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace teklo::ui::sys {
namespace {

// A folder wakes the watch only for entries that appear under a name: a
// file created, or renamed into or out of it. Writes to the other files in
// the folder go unseen.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM;
// A watched file wakes it when it is written and closed, when its mode,
// owner or link count change, and when it is removed or renamed.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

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
        const int descriptor = inotify_add_watch(m_fd, folder.c_str(), kFolderEvents);
        if (descriptor >= 0) {
            m_watched.push_back({file, file.substr(slash + 1), descriptor});
        }
    }
    WatchFiles();
}

FileChangeWatch::~FileChangeWatch() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void FileChangeWatch::WatchFiles() {
    // A path that still names the same inode gets its watch back; only a
    // watch whose inode no path names any more is ended.
    std::vector<int> before;
    for (Watched& w : m_watched) {
        before.push_back(w.entry);
        before.push_back(w.target);
        w.entry = inotify_add_watch(m_fd, w.path.c_str(), kFileEvents | IN_DONT_FOLLOW);
        struct stat link {};
        w.target = lstat(w.path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                       ? inotify_add_watch(m_fd, w.path.c_str(), kFileEvents)
                       : -1;
    }
    for (const int old : before) {
        if (old >= 0 && !Concerns(old, "")) {
            inotify_rm_watch(m_fd, old);
        }
    }
}

bool FileChangeWatch::ReadEvents() {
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
            const char* name = event.len > 0 ? buffer.data() + at + sizeof(inotify_event) : "";
            // A watch that ended (its file gone, or no longer named by a
            // path) says so once; that alone is no change.
            if ((event.mask & IN_IGNORED) == 0 && Concerns(event.wd, name)) {
                concerned = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

bool FileChangeWatch::Concerns(int descriptor, const char* name) const {
    for (const Watched& w : m_watched) {
        if (descriptor == w.entry || descriptor == w.target ||
            (descriptor == w.folder && w.name == name)) {
            return true;
        }
    }
    return false;
}

bool FileChangeWatch::ReadChanges() {
    bool concerned = false;
    // Setting the watches again can end old ones, which is read at once so
    // it does not wake the loop a second time; a few rounds cover files
    // that change meanwhile, and the rest waits for the next wakeup.
    for (int round = 0; round < 4 && ReadEvents(); ++round) {
        concerned = true;
        WatchFiles();
    }
    return concerned;
}

}  // namespace teklo::ui::sys
