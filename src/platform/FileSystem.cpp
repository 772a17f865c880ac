/*
 * Wraps the system calls that change files so that each one first reports to an optional observer
 * and then checks a single process-wide fault, which can fail the call with a chosen errno or end
 * the program. The fault is parsed from the environment on first use or replaced by setFileFault,
 * and its counter advances only for calls of the kind it targets. writeFileAtomic builds on these
 * wrappers: it resolves links, creates the sibling file through createBeside, writes and flushes
 * it, renames it over the target and then syncs the folder. The other helpers read files, match
 * names without regard to case and split paths.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace {
// Casting to unsigned char keeps tolower defined for bytes above 127.
bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// ---- Fault injection ----

enum class Call { Write, Fsync, Rename, Link, Unlink, Truncate };

struct Fault {
    enum class Kind { None, Kill, Error } kind = Kind::None;
    int error = 0;
    // With anyCall every kind is counted, otherwise only calls equal to call; the counted call
    // numbered at (from 1) is hit, and with onward every later one too.
    bool anyCall = true;
    Call call = Call::Write;
    long long at = 0;
    bool onward = false;
    long long count = 0;
};

// A malformed spec (no '@', an unknown name, trailing text, N below 1) yields Fault{}, which turns
// faults off. Example "enospc@write:2+": rest "write:2+" selects Call::Write, the '+' sets onward
// and leaves "2", so at is 2.
Fault parseFault(const std::string& spec) {
    Fault f;
    auto atSign = spec.find('@');
    if (atSign == std::string::npos) return f;
    std::string what = spec.substr(0, atSign), rest = spec.substr(atSign + 1);
    if (what == "kill")
        f.kind = Fault::Kind::Kill;
    else if (what == "enospc" || what == "eio" || what == "eacces") {
        f.kind = Fault::Kind::Error;
        f.error = what == "enospc" ? ENOSPC : what == "eio" ? EIO : EACCES;
    } else
        return Fault{};
    auto colon = rest.find(':');
    if (colon != std::string::npos) {
        static const std::pair<const char*, Call> names[] = {
            {"write", Call::Write}, {"fsync", Call::Fsync},   {"rename", Call::Rename},
            {"link", Call::Link},   {"unlink", Call::Unlink}, {"truncate", Call::Truncate}};
        std::string name = rest.substr(0, colon);
        f.anyCall = true;
        bool known = false;
        for (const auto& [n, c] : names)
            if (name == n) {
                f.call = c;
                f.anyCall = false;
                known = true;
            }
        if (!known) return Fault{};
        rest = rest.substr(colon + 1);
    }
    if (!rest.empty() && rest.back() == '+') {
        f.onward = true;
        rest.pop_back();
    }
    char* end = nullptr;
    f.at = std::strtoll(rest.c_str(), &end, 10);
    if (rest.empty() || *end != '\0' || f.at < 1) return Fault{};
    return f;
}

Fault& fault() {
    // Runs once, on the first filecall, so the environment is read then and only setFileFault
    // changes the plan afterwards.
    static Fault f = [] {
        const char* spec = std::getenv("NODESMITH_FAULT");
        return spec ? parseFault(spec) : Fault{};
    }();
    return f;
}

std::function<void(const std::string&, const fs::path&)>& observer() {
    static std::function<void(const std::string&, const fs::path&)> o;
    return o;
}

const char* callName(Call call) {
    switch (call) {
    case Call::Write:
        return "write";
    case Call::Fsync:
        return "fsync";
    case Call::Rename:
        return "rename";
    case Call::Link:
        return "link";
    case Call::Unlink:
        return "unlink";
    case Call::Truncate:
        return "truncate";
    }
    return "";
}

void observe(Call call, const fs::path& file) {
    if (observer()) observer()(callName(call), file);
}

void observe(Call call, int fd) {
    if (!observer()) return;
    std::error_code ec;
    // The observer gets an empty path when the descriptor's link cannot be read.
    observer()(callName(call), fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec));
}

// True when the call must fail (errno set); ends the program for a kill.
bool faultBefore(Call call) {
    Fault& f = fault();
    if (f.kind == Fault::Kind::None || (!f.anyCall && f.call != call)) return false;
    // Calls of other kinds leave count alone. With at 2 and onward, call 1 passes and calls 2, 3
    // and on fail.
    ++f.count;
    if (f.count != f.at && !(f.onward && f.count > f.at)) return false;
    // _exit skips destructors and stdio flushing, so the disk holds only what earlier calls wrote.
    if (f.kind == Fault::Kind::Kill) _exit(137);
    errno = f.error;
    return true;
}

} // namespace

void setFileFault(const std::string& spec) {
    // A fresh Fault also resets count to 0.
    fault() = parseFault(spec);
}

void setFileCallObserver(std::function<void(const std::string& call, const fs::path& file)> o) {
    observer() = std::move(o);
}

namespace filecall {

ssize_t write(int fd, const void* data, std::size_t n) {
    // The observer runs before the fault check, so a failed or killed call is still reported.
    observe(Call::Write, fd);
    if (faultBefore(Call::Write)) return -1;
    return ::write(fd, data, n);
}

ssize_t pwrite(int fd, const void* data, std::size_t n, uint64_t at) {
    observe(Call::Write, fd);
    if (faultBefore(Call::Write)) return -1;
    return ::pwrite(fd, data, n, static_cast<off_t>(at));
}

int fsync(int fd) {
    observe(Call::Fsync, fd);
    if (faultBefore(Call::Fsync)) return -1;
    return ::fsync(fd);
}

int fdatasync(int fd) {
    observe(Call::Fsync, fd);
    if (faultBefore(Call::Fsync)) return -1;
    return ::fdatasync(fd);
}

ssize_t copyFileRange(int in, uint64_t* from, int out, std::size_t n) {
    observe(Call::Write, out);
    if (faultBefore(Call::Write)) return -1;
    loff_t at = static_cast<loff_t>(*from);
    // A null output offset writes at out's file position and advances it; *from moves only when
    // bytes were copied.
    ssize_t done = ::copy_file_range(in, &at, out, nullptr, n, 0);
    if (done > 0) *from = static_cast<uint64_t>(at);
    return done;
}

int rename(const fs::path& from, const fs::path& to) {
    observe(Call::Rename, to);
    if (faultBefore(Call::Rename)) return -1;
    return ::rename(from.c_str(), to.c_str());
}

int link(const fs::path& existing, const fs::path& name) {
    observe(Call::Link, name);
    if (faultBefore(Call::Link)) return -1;
    return ::link(existing.c_str(), name.c_str());
}

int unlink(const fs::path& path) {
    observe(Call::Unlink, path);
    if (faultBefore(Call::Unlink)) return -1;
    return ::unlink(path.c_str());
}

int ftruncate(int fd, uint64_t length) {
    observe(Call::Truncate, fd);
    if (faultBefore(Call::Truncate)) return -1;
    return ::ftruncate(fd, static_cast<off_t>(length));
}

bool writeAll(int fd, const void* data, std::size_t n) {
    auto p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t done = write(fd, p, n);
        // Retries after EINTR go through the wrapper again, so each one is observed and counted.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            // A write of zero bytes would loop forever, so it becomes EIO.
            if (done == 0) errno = EIO;
            return false;
        }
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

bool pwriteAll(int fd, const void* data, std::size_t n, uint64_t at) {
    auto p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t done = pwrite(fd, p, n, at);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = EIO;
            return false;
        }
        p += done;
        at += static_cast<uint64_t>(done);
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

bool syncFolder(const fs::path& folder) {
    // An empty folder, as parent_path gives for a bare name, means the current one.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // EINVAL or ENOTSUP means the file system cannot sync folders; errno is kept across close for
    // the caller.
    bool ok = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool removeIfPresent(const fs::path& path) {
    struct stat st;
    // lstat also finds a dangling link; a path it cannot see counts as gone.
    if (::lstat(path.c_str(), &st) != 0) return true;
    return unlink(path) == 0 || errno == ENOENT;
}

} // namespace filecall

fs::path findGameFile(const fs::path& folder, const std::string& name) {
    fs::path exact = folder / name;
    std::error_code ec;
    // The exact name is tried first; the scan returns the first case-insensitive match in
    // directory order and stops on any error.
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalNoCase(it->path().filename().string(), name)) return it->path();
    }
    return exact;
}

std::string folderPart(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    // Either separator counts: "a/b\c.txt" gives "a/b\", and a bare name gives an empty string.
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string withTrailingSeparator(const std::string& folder) {
    if (folder.empty() || isSeparator(folder.back())) return folder;
    // The POSIX preferred separator is '/', so "saves" becomes "saves/".
    return folder + static_cast<char>(fs::path::preferred_separator);
}

bool readWholeFile(const fs::path& path, std::vector<uint8_t>& out) {
    out.clear();
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 at end of file or on error; ferror tells them apart, and out keeps what was
    // read.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

fs::path besidePath(const fs::path& path) {
    fs::path p = path;
    // For "save.lod" this gives "save.lod.new", in the same folder so rename can replace the
    // target.
    p += ".new";
    return p;
}

fs::path resolveLinks(const fs::path& path) {
    fs::path p = path;
    std::error_code ec;
    // A loop of links ends after as many steps as the system itself would follow.
    for (int step = 0; step < 40 && fs::is_symlink(p, ec); ++step) {
        fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link target is taken from the link's own folder.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

int createBeside(const fs::path& target, const fs::path& beside) {
    // Whatever is there (a stale file, or a link planted to redirect the write) goes first; O_EXCL and
    // O_NOFOLLOW then make sure the file written is the one just created.
    if (!filecall::removeIfPresent(beside)) return -1;
    struct stat st;
    // stat follows links; only a regular target has its mode and owner copied.
    bool existed = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    int fd =
        ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : 0666);
    if (fd < 0 || !existed) return fd;
    // Owner first: changing it may clear the mode's set-id bits.
    // A user who may not give files away keeps the new file as their own.
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        errno = 0;
    if (::fchmod(fd, st.st_mode & 07777) != 0) errno = 0;
    return fd;
}

bool writeFileAtomic(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const fs::path target = resolveLinks(path);
    const fs::path tmp = besidePath(target);
    int fd = createBeside(target, tmp);
    if (fd < 0) return false;
    // Data reaches disk before the rename, so the new name never names unflushed contents.
    bool ok = filecall::writeAll(fd, bytes.data(), bytes.size()) && filecall::fsync(fd) == 0;
    int saved = errno;
    // errno is saved because close and unlink can change it; a close error counts only if nothing
    // failed before it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && filecall::rename(tmp, target) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // The new name is in place; syncing the folder makes it last, and a folder that cannot be synced
    // does not undo a rename that was made.
    filecall::syncFolder(target.parent_path());
    return true;
}

bool fileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool fileReadable(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    // Opening checks permission as well as existence.
    return f.good();
}

int64_t fileSizeOf(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // file_size also fails for a folder, giving -1.
    return ec ? -1 : static_cast<int64_t>(size);
}

} // namespace ns
