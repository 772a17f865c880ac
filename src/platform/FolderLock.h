#pragma once
// An advisory lock on a folder, so that only one program at a time changes the files in it. The lock is
// taken on the folder itself (nothing is created in it) and is shared by every FolderLock of this
// program on the same folder, so nested holders do not shut each other out; another program's attempt
// finds it taken. Only writers lock; readers never wait for it.
#include <filesystem>
#include <string>

namespace ns {

class FolderLock {
  public:
    enum class State {
        Held,       // this program holds the lock
        Busy,       // another program holds it
        Unavailable // the folder cannot be opened or locked here; the writes themselves will tell
    };

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool busy() const { return state_ == State::Busy; }

  private:
    std::string key_;
    State state_ = State::Unavailable;
};

} // namespace ns
