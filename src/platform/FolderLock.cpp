/*
 * Takes an exclusive non-blocking flock on a folder's canonical path and shares it through a
 * process-wide map keyed by that path; a constructor that finds an entry only raises its holder
 * count. The destructor lowers the count and unlocks and closes the descriptor when the last
 * holder goes.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace ns {

namespace {

struct Held {
    int fd = -1;
    int holders = 0;
};

// Locks of one open file description exclude each other even inside one program, so each folder is
// opened and locked once and counted.
std::map<std::string, Held>& heldFolders() {
    static std::map<std::string, Held> held;
    return held;
}

} // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    // Canonical paths let different spellings of one folder share an entry; on failure the state
    // stays Unavailable.
    auto canonical = std::filesystem::canonical(folder.empty() ? "." : folder, ec);
    if (ec) return;
    key_ = canonical.string();
    auto& held = heldFolders();
    auto it = held.find(key_);
    if (it != held.end()) {
        ++it->second.holders;
        state_ = State::Held;
        return;
    }
    int fd = ::open(key_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // EWOULDBLOCK means another open description holds the lock; any other error leaves it
        // Unavailable.
        state_ = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
        ::close(fd);
        return;
    }
    held[key_] = Held{fd, 1};
    state_ = State::Held;
}

FolderLock::~FolderLock() {
    if (state_ != State::Held) return;
    auto& held = heldFolders();
    auto it = held.find(key_);
    if (it == held.end() || --it->second.holders > 0) return;
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    held.erase(it);
}

} // namespace ns
