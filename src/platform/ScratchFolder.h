#pragma once
// A private folder in the system's temporary folder for working files, removed with what it holds when
// done. It stays locked while in use, so that removeStaleScratchFolders, run when a program starts,
// removes only the folders of runs that ended without removing their own.
#include <filesystem>
#include <string>

namespace ns {

class ScratchFolder {
  public:
    // A new folder named prefix + a number; ok() is false when none could be made.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Removes the folders of this user with the prefix in the temporary folder that no program holds.
void removeStaleScratchFolders(const std::string& prefix);

} // namespace ns
