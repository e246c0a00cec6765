#pragma once

#include <string>
#include <vector>

namespace teklo::ui::sys {

// Tells when any of a set of files is written, created, replaced or
// removed, and stays silent about the other files beside them. Each file is
// watched itself (and, when it is a symbolic link, the file it names) for
// writes, attribute changes, removal and renaming; its folder only for
// entries that are created or renamed, so a file that appears later or is
// put in place by a rename counts too. After a change concerning a file,
// the watches are set again, on whatever the paths name by then. Folders
// that do not exist are left out.
class FileChangeWatch {
  public:
    explicit FileChangeWatch(const std::vector<std::string>& files);
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    int Fd() const { return m_fd; }  // readable when something happened; -1 when unavailable
    // Reads what happened; true when one of the files was concerned.
    bool ReadChanges();

  private:
    struct Watched {
        std::string path;
        std::string name;     // the file's name within its folder
        int folder = -1;      // the folder's watch
        int entry = -1;       // the path's own inode: the file, or the link itself
        int target = -1;      // the file a link names
    };
    // Sets the watches on the files' current inodes again.
    void WatchFiles();
    // Reads every event waiting; true when one concerned a file.
    bool ReadEvents();
    bool Concerns(int descriptor, const char* name) const;

    int m_fd = -1;
    std::vector<Watched> m_watched;
};

}  // namespace teklo::ui::sys
