#pragma once

#include <functional>
#include <string>
#include <vector>

namespace teklo::ui::sys {

// Tells when any of a set of files is written, created, replaced or
// removed. It watches the files' folders, so a file that appears later or
// is put in place by a rename counts too. Folders that do not exist are
// left out.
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
        int descriptor;
        std::string name;  // the file's name within its folder
    };
    int m_fd = -1;
    std::vector<Watched> m_watched;
};

}  // namespace teklo::ui::sys
