/*
 * Creates a uniquely named folder, readable only by this user, in the system temporary folder. It
 * holds an exclusive flock on the folder for the object's whole life, and the destructor removes
 * the folder with its contents. removeStaleScratchFolders relies on that lock: it removes only
 * folders that have the prefix, are owned by this user, and whose lock it can take, so no living
 * ScratchFolder is ever among them.
 */
#include "platform/ScratchFolder.h"

#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    // When the temporary folder cannot be found, path_ stays empty and ok() reports false.
    if (ec) return;
    std::random_device rd;
    // At most 100 random names are tried; if every try fails, path_ stays empty.
    for (int tries = 0; tries < 100; ++tries) {
        // Made under a hidden name and locked before it gets its own, so that no other program's
        // clean-up ever sees it unlocked.
        std::string name = prefix + std::to_string(rd());
        fs::path hidden = temp / ("." + name), p = temp / name;
        // mkdir fails when the name is already taken, so an existing folder is never adopted; mode
        // 0700 keeps other users out.
        if (::mkdir(hidden.c_str(), 0700) != 0) continue;
        fd_ = ::open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // p is checked before the rename because renaming onto an existing empty folder would
        // succeed and replace it.
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::access(p.c_str(), F_OK) == 0 ||
            ::rename(hidden.c_str(), p.c_str()) != 0) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = -1;
            fs::remove(hidden, ec);
            continue;
        }
        path_ = p;
        return;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The lock is released by closing fd_ only after the folder is gone, so a sweep elsewhere
    // cannot take it while the contents are still there.
    if (!path_.empty()) fs::remove_all(path_, ec);
    if (fd_ >= 0) ::close(fd_);
}

void removeStaleScratchFolders(const std::string& prefix) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().rfind(prefix, 0) != 0) continue;
        int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // Only folders of this user that no running program holds.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code removed;
            fs::remove_all(p, removed);
        }
        ::close(fd);
    }
}

} // namespace ns
