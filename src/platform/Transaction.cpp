/*
 * Changes several files as one step that can be undone after a crash, by writing a journal before
 * any file is touched. A Transaction collects two kinds of change: whole-file replacements, each
 * written at once to a second name beside its target, and in-place overwrites and moves, kept as
 * ops until commit. commit gives each replaced target an undo name and writes a checksummed
 * journal of original lengths, the original bytes under every op and the replacement names. It
 * then applies the ops, renames the new files into place and deletes the journal. recoverJournal
 * undoes a journal left behind, and JournalView reads files as they were before that unfinished
 * change.
 */
#include "platform/Transaction.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace fs = std::filesystem;

namespace {

// Every journal starts with these eight bytes; openCheckedJournal rejects a file that does not.
constexpr char kMagic[8] = {'N', 'S', 'J', 'R', 'N', 'L', '0', '1'};
// Buffers and copy pieces are at most 1 << 20 bytes (1 MiB).
constexpr std::size_t kChunk = 1 << 20;
// JournalReader::path refuses an empty recorded path or one longer than 65536 bytes, so a bad
// length cannot make it allocate without bound.
constexpr uint32_t kMaxPathBytes = 1 << 16;

// Length gives a file's size before the change, Range a span of its original bytes, and Replace a
// replaced file's three names; End comes once, just before the checksum.
enum Kind : uint8_t { KindEnd = 0, KindLength = 1, KindRange = 2, KindReplace = 3 };

// How files are named in the journal: absolute, with links followed, so that every name of one file
// finds the same entry.
fs::path journalName(const fs::path& p) {
    std::error_code ec;
    fs::path resolved = resolveLinks(p);
    fs::path absolute = fs::absolute(resolved, ec);
    // When fs::absolute fails, the resolved path is kept as it is; either way, "." and ".." parts
    // are removed lexically.
    return (ec ? resolved : absolute).lexically_normal();
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path q = p;
    q += suffix;
    return q;
}

fs::path folderOf(const fs::path& p) {
    fs::path parent = p.parent_path();
    // A bare name such as "data.bin" has no parent, so "." is returned in its place.
    return parent.empty() ? fs::path(".") : parent;
}

// Running hash: each byte is xored into h, which is then multiplied by the constant prime; the
// journal's checksum is this hash of every byte before the checksum.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void add(const uint8_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
};

// Reads exactly n bytes at offset `at`, retrying after EINTR and after short reads; reaching the
// end of the file first fails with errno set to EIO.
bool preadAll(int fd, void* out, std::size_t n, uint64_t at) {
    auto p = static_cast<uint8_t*>(out);
    while (n > 0) {
        ssize_t got = ::pread(fd, p, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        p += got;
        at += static_cast<uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

uint64_t sizeOfFd(int fd) {
    struct stat st;
    // When fstat fails this gives 0, which callers then treat as an empty file.
    return ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

bool pathExists(const fs::path& p) {
    struct stat st;
    // lstat is used, so a dangling link or any other entry at the name counts as present.
    return ::lstat(p.c_str(), &st) == 0;
}

// Stops at the first folder that cannot be synced and leaves errno set for the caller's error
// code.
bool syncFolders(const std::set<fs::path>& folders) {
    for (const auto& f : folders)
        if (!filecall::syncFolder(f)) return false;
    return true;
}

// Writes the journal in large pieces and keeps its checksum.
class JournalWriter {
  public:
    // The magic goes through bytes() too, so the checksum covers it.
    explicit JournalWriter(int fd) : fd_(fd) { bytes(kMagic, sizeof kMagic); }
    void bytes(const void* data, std::size_t n) {
        auto p = static_cast<const uint8_t*>(data);
        fnv_.add(p, n);
        buffer_.insert(buffer_.end(), p, p + n);
        // Data is written once 1 MiB has gathered; finish writes whatever is left.
        if (buffer_.size() >= kChunk) flush();
    }
    void u8(uint8_t v) { bytes(&v, 1); }
    // Numbers are stored little-endian, low byte first, which JournalReader mirrors.
    void u32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        bytes(b, 4);
    }
    void u64(uint64_t v) {
        uint8_t b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = uint8_t(v >> (8 * i));
        bytes(b, 8);
    }
    void path(const fs::path& p) {
        const std::string& s = p.native();
        // A path is stored as its byte length in a u32, followed by its bytes with no terminator.
        u32(static_cast<uint32_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // Appends End, which is hashed, then the eight-byte checksum, which is not; a reader finds the
    // checksum in the last 8 bytes and End just before it.
    bool finish() {
        u8(KindEnd);
        uint64_t sum = fnv_.h;
        uint8_t b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = uint8_t(sum >> (8 * i));
        buffer_.insert(buffer_.end(), b, b + 8);
        return flush();
    }
    bool ok() const { return ok_; }
    int error() const { return error_; }

  private:
    // After the first write error, further data is dropped and ok_ stays false, with error_
    // holding that first errno.
    bool flush() {
        if (ok_ && !buffer_.empty() && !filecall::writeAll(fd_, buffer_.data(), buffer_.size())) {
            ok_ = false;
            error_ = errno;
        }
        buffer_.clear();
        return ok_;
    }
    int fd_;
    Fnv fnv_;
    std::vector<uint8_t> buffer_;
    bool ok_ = true;
    int error_ = 0;
};

// Reads the records of a journal whose checksum was found right.
class JournalReader {
  public:
    JournalReader(int fd, uint64_t end) : fd_(fd), end_(end) {}
    bool bytes(void* out, std::size_t n) {
        // Comparing n with end_ - pos_ instead of adding to pos_ keeps a huge length from
        // overflowing past end_.
        if (n > end_ - pos_ || !preadAll(fd_, out, n, pos_)) return false;
        pos_ += n;
        return true;
    }
    bool u8(uint8_t& v) { return bytes(&v, 1); }
    bool u32(uint32_t& v) {
        uint8_t b[4];
        if (!bytes(b, 4)) return false;
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool u64(uint64_t& v) {
        uint8_t b[8];
        if (!bytes(b, 8)) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(b[i]) << (8 * i);
        return true;
    }
    bool path(fs::path& p) {
        uint32_t n;
        if (!u32(n) || n == 0 || n > kMaxPathBytes) return false;
        std::string s(n, '\0');
        if (!bytes(s.data(), n)) return false;
        p = s;
        return true;
    }
    bool skip(uint64_t n) {
        if (n > end_ - pos_) return false;
        pos_ += n;
        return true;
    }
    uint64_t pos() const { return pos_; }
    uint64_t end() const { return end_; }
    void seek(uint64_t pos) { pos_ = pos; }

  private:
    int fd_;
    uint64_t end_;
    // Reading starts after the magic, which openCheckedJournal has already checked.
    uint64_t pos_ = sizeof kMagic;
};

// Opens a journal and checks it whole. Returns the descriptor (records end at bodyEnd), or -1: with
// errno ENOENT when there is none, EBADMSG when it is incomplete, other values when it cannot be read.
int openCheckedJournal(const fs::path& journal, uint64_t& bodyEnd) {
    int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    const uint64_t size = sizeOfFd(fd);
    // The smallest whole journal is the magic, End and the checksum: 8 + 1 + 8 = 17 bytes.
    bool complete = size >= sizeof kMagic + 1 + 8;
    uint8_t magic[sizeof kMagic];
    if (complete && (!preadAll(fd, magic, sizeof magic, 0) || std::memcmp(magic, kMagic, sizeof magic) != 0))
        complete = false;
    if (complete) {
        Fnv fnv;
        std::vector<uint8_t> buffer(std::min<uint64_t>(kChunk, size));
        // Hashes every byte except the trailing checksum, End included, in pieces of at most 1
        // MiB.
        for (uint64_t at = 0; at < size - 8 && complete;) {
            std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), size - 8 - at));
            complete = preadAll(fd, buffer.data(), n, at);
            fnv.add(buffer.data(), n);
            at += n;
        }
        uint8_t tail[9];
        // The byte before the checksum must be End; a journal cut short usually fails here or at
        // the hash comparison.
        complete = complete && preadAll(fd, tail, 9, size - 9) && tail[0] == KindEnd;
        uint64_t stored = 0;
        for (int i = 0; i < 8 && complete; ++i)
            stored |= uint64_t(tail[1 + i]) << (8 * i);
        complete = complete && stored == fnv.h;
    }
    if (!complete) {
        ::close(fd);
        errno = EBADMSG;
        return -1;
    }
    // Records run from after the magic up to End's position; for example, a 17-byte journal has
    // bodyEnd 8 and holds no records.
    bodyEnd = size - 9;
    return fd;
}

// Copies n bytes at `from` of one descriptor to `to` of another (or the same) one, front to back.
bool copyRange(int in, uint64_t from, int out, uint64_t to, uint64_t n,
               const std::function<void(uint64_t)>& done = {}) {
    // A copy of n = 0 gets an empty buffer and runs no loop. Front-to-back copying within one
    // descriptor is only right when `to` is not after `from`, and apply picks the direction.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<uint64_t>(n, kChunk)));
    for (uint64_t off = 0; off < n;) {
        std::size_t part = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), n - off));
        if (!preadAll(in, buffer.data(), part, from + off) ||
            !filecall::pwriteAll(out, buffer.data(), part, to + off))
            return false;
        off += part;
        // done receives the size of each piece, which callers use for progress.
        if (done) done(part);
    }
    return true;
}

} // namespace

// ---- OutFile ----

bool OutFile::write(const void* data, std::size_t n) {
    // Once an error is recorded, every write fails and its bytes are not kept.
    if (error_) return false;
    auto p = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + n);
    size_ += n;
    // size_ counts every byte accepted, whether it has been written yet or still sits in the
    // buffer.
    return buffer_.size() < kChunk || flush();
}

bool OutFile::copyFrom(int in, uint64_t from, uint64_t n, bool& shortInput) {
    shortInput = false;
    // Buffered bytes go out first, so the copied bytes land after them in order.
    if (!flush()) return false;
    bool kernel = true;
    std::vector<uint8_t> buffer;
    while (n > 0) {
        std::size_t part = static_cast<std::size_t>(std::min<uint64_t>(n, kChunk));
        ssize_t done = -1;
        if (kernel) {
            // from is passed by address here, while the memory path below advances it by hand.
            done = filecall::copyFileRange(in, &from, fd_, part);
            // Older kernels and some file systems cannot copy between these files: copy through memory.
            if (done < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernel = false;
                // continue retries the same part through memory without counting anything.
                continue;
            }
            if (done < 0 && errno == EINTR) continue;
        } else {
            buffer.resize(part);
            done = ::pread(in, buffer.data(), part, static_cast<off_t>(from));
            if (done < 0 && errno == EINTR) continue;
            if (done > 0 && !filecall::writeAll(fd_, buffer.data(), static_cast<std::size_t>(done)))
                done = -1;
            if (done > 0) from += static_cast<uint64_t>(done);
        }
        if (done < 0) {
            error_ = errno;
            return false;
        }
        // Zero bytes means the input ended before n bytes; shortInput tells this apart from an
        // error, and error_ stays 0.
        if (done == 0) {
            shortInput = true;
            return false;
        }
        n -= static_cast<uint64_t>(done);
        size_ += static_cast<uint64_t>(done);
    }
    return true;
}

bool OutFile::flush() {
    if (error_) return false;
    // The buffer is cleared even on failure; error_ keeps the first errno and makes every later
    // call fail.
    if (!buffer_.empty() && !filecall::writeAll(fd_, buffer_.data(), buffer_.size())) error_ = errno;
    buffer_.clear();
    return error_ == 0;
}

// ---- Transaction ----

Transaction::Transaction(fs::path journal)
    : journal_(journalName(journal)), lock_(std::make_unique<FolderLock>(folderOf(journal_))) {}

// Without a commit, every file written beside a target by replaceFile is removed; in-place
// descriptors are closed in every case.
Transaction::~Transaction() {
    if (!committed_)
        for (const auto& r : replacements_)
            filecall::removeIfPresent(r.beside);
    for (auto& f : files_)
        if (f.fd >= 0) ::close(f.fd);
}

bool Transaction::fail(Stage stage, const fs::path& path, int code) {
    // Only the first failure is recorded, with undone true; every later call then returns false
    // through ready().
    if (!failed_) error_ = Error{stage, path, code, true};
    failed_ = true;
    return false;
}

bool Transaction::replaceFile(const fs::path& target, const std::vector<uint8_t>& bytes) {
    return replaceFile(target, [&](OutFile& out) { return out.write(bytes.data(), bytes.size()); });
}

bool Transaction::ready() {
    if (failed_) return false;
    if (lock_->busy()) return fail(Stage::Busy, folderOf(journal_), EWOULDBLOCK);
    // A journal already there holds a change that was not finished; until it is undone nothing else may
    // change, or the undo would throw the later change away.
    if (pathExists(journal_)) return fail(Stage::Journal, journal_, EEXIST);
    return true;
}

// The new contents go to the beside file, never to the target itself; `named` keeps the caller's
// name for errors.
bool Transaction::replaceFile(const fs::path& target, const std::function<bool(OutFile&)>& fill) {
    if (!ready()) return false;
    Replacement r;
    r.named = target;
    r.target = journalName(target);
    r.beside = besidePath(r.target);
    r.undo = withSuffix(r.target, ".undo");
    int fd = createBeside(r.target, r.beside);
    if (fd < 0) return fail(Stage::Prepare, target, errno);
    OutFile out(fd);
    bool filled = fill(out);
    // The data and the size suffice before the rename: the name is made durable with the folder.
    bool ok = filled && out.flush() && filecall::fdatasync(fd) == 0;
    // The code is the OutFile's write error if there is one; otherwise, when fill returned false,
    // it is 0, because errno then says nothing about fill; otherwise it is errno from fdatasync.
    int code = out.error_ ? out.error_ : (filled ? errno : 0);
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        filecall::removeIfPresent(r.beside);
        return fail(Stage::Prepare, target, code);
    }
    // Only a fully written and synced file is kept for commit.
    replacements_.push_back(r);
    return true;
}

// Returns one InPlace per resolved file, so two names of one file share one descriptor, one
// original length and one op list.
Transaction::InPlace* Transaction::inPlace(const fs::path& target) {
    if (!ready()) return nullptr;
    fs::path name = journalName(target);
    for (auto& f : files_)
        if (f.path == name) return &f;
    // Opened through any link, so that the bytes go to the file it names.
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        fail(Stage::Open, target, errno);
        return nullptr;
    }
    InPlace f;
    f.named = target;
    f.path = name;
    f.fd = fd;
    // The length before any op is taken now, for the journal's Length record.
    f.originalLength = sizeOfFd(fd);
    files_.push_back(std::move(f));
    return &files_.back();
}

bool Transaction::overwrite(const fs::path& target, uint64_t offset, std::vector<uint8_t> bytes) {
    InPlace* f = inPlace(target);
    if (!f) return false;
    Op op;
    op.at = offset;
    op.bytes = std::move(bytes);
    // Ops are only queued; nothing reaches the file before commit, where they run in the order
    // given.
    f->ops.push_back(std::move(op));
    return true;
}

bool Transaction::move(const fs::path& target, uint64_t from, uint64_t to, uint64_t length) {
    InPlace* f = inPlace(target);
    if (!f) return false;
    Op op;
    op.isMove = true;
    // A move copies length bytes from `from` to `at` within one file; the two spans may overlap.
    op.at = to;
    op.from = from;
    op.length = length;
    f->ops.push_back(std::move(op));
    return true;
}

// Gives each existing target an undo name, by hard link or else by copy, so that the file the
// rename replaces can be put back.
bool Transaction::makeUndoNames() {
    for (auto& r : replacements_) {
        // A leftover undo name is removed first, since link fails on a name that already exists.
        if (!filecall::removeIfPresent(r.undo)) return fail(Stage::Prepare, r.undo, errno);
        struct stat st;
        // stat follows links; an absent target is recorded as not existing, and recovery then
        // removes whatever the rename put there.
        r.existed = ::stat(r.target.c_str(), &st) == 0;
        if (!r.existed) continue;
        if (filecall::link(r.target, r.undo) == 0) continue;
        int code = errno;
        // File systems without hard links get a copy.
        if (code != EPERM && code != EXDEV && code != ENOTSUP && code != EMLINK && code != ENOSYS)
            return fail(Stage::Prepare, r.undo, code);
        int in = ::open(r.target.c_str(), O_RDONLY | O_CLOEXEC);
        int out = in < 0 ? -1 : createBeside(r.target, r.undo);
        // The copy is fsynced before the journal names it.
        bool ok = out >= 0 && copyRange(in, 0, out, 0, sizeOfFd(in)) && filecall::fsync(out) == 0;
        code = errno;
        if (in >= 0) ::close(in);
        if (out >= 0 && ::close(out) != 0 && ok) {
            ok = false;
            code = errno;
        }
        if (!ok) return fail(Stage::Prepare, r.undo, code);
    }
    return true;
}

bool Transaction::writeJournal() {
    // O_EXCL makes creation fail if a journal has appeared since ready() checked.
    int fd = ::open(journal_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Stage::Journal, journal_, errno);
    JournalWriter w(fd);
    bool ok = true;
    int code = 0;
    for (auto& f : files_) {
        w.u8(KindLength);
        w.path(f.path);
        w.u64(f.originalLength);
        // The ranges to be overwritten, merged, and only as far as the file reaches now.
        std::vector<std::pair<uint64_t, uint64_t>> ranges;
        for (const Op& op : f.ops) {
            uint64_t n = op.isMove ? op.length : op.bytes.size();
            // Bytes past the original length need no saving because recovery truncates back to it;
            // with length 100, a 20-byte write at 90 saves only 90 to 100.
            uint64_t end = std::min(op.at + n, f.originalLength);
            if (op.at < end) ranges.emplace_back(op.at, end);
        }
        std::sort(ranges.begin(), ranges.end());
        std::vector<std::pair<uint64_t, uint64_t>> merged;
        for (const auto& r : ranges) {
            // Touching or overlapping ranges merge, so [0,10) and [10,20) become [0,20) and each
            // byte is saved once.
            if (!merged.empty() && r.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, r.second);
            else
                merged.push_back(r);
        }
        std::vector<uint8_t> buffer;
        for (const auto& [from, to] : merged) {
            w.u8(KindRange);
            w.path(f.path);
            w.u64(from);
            w.u64(to - from);
            buffer.resize(static_cast<std::size_t>(std::min<uint64_t>(kChunk, to - from)));
            for (uint64_t at = from; at < to && ok;) {
                std::size_t part = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), to - at));
                // No op has run yet, so the bytes read here are still the originals.
                if (!preadAll(f.fd, buffer.data(), part, at)) {
                    ok = false;
                    code = errno;
                    break;
                }
                w.bytes(buffer.data(), part);
                at += part;
                if (progress_) progress_(Phase::SavingOriginals, part);
            }
        }
    }
    for (const auto& r : replacements_) {
        w.u8(KindReplace);
        w.path(r.target);
        w.path(r.beside);
        w.path(r.undo);
        w.u8(r.existed ? 1 : 0);
    }
    ok = ok && w.finish();
    if (ok && filecall::fsync(fd) != 0) {
        ok = false;
        code = errno;
    }
    // When no read or fsync failed, the code is the writer's first write errno.
    if (!ok && code == 0) code = w.error();
    ::close(fd);
    // The journal's folder and every target's folder are synced, so the journal's name and the
    // undo names survive a crash.
    std::set<fs::path> folders{folderOf(journal_)};
    for (const auto& r : replacements_)
        folders.insert(folderOf(r.target));
    if (ok && !syncFolders(folders)) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        // Nothing has changed yet, so the journal and the second names just go.
        filecall::removeIfPresent(journal_);
        return fail(Stage::Journal, journal_, code);
    }
    return true;
}

// Runs the ops in order against the live file and then fsyncs it; the journal already holds every
// byte they overwrite.
bool Transaction::apply(InPlace& f) {
    for (const Op& op : f.ops) {
        if (!op.isMove) {
            if (!filecall::pwriteAll(f.fd, op.bytes.data(), op.bytes.size(), op.at)) return false;
            if (progress_) progress_(Phase::Writing, op.bytes.size());
            continue;
        }
        // When moving towards the start, or onto itself, the writes stay behind the reads, so
        // front to back never reads a byte already overwritten.
        if (op.at <= op.from) {
            if (!copyRange(f.fd, op.from, f.fd, op.at, op.length, [&](uint64_t n) {
                    if (progress_) progress_(Phase::Writing, n);
                }))
                return false;
            continue;
        }
        // Moving towards the end: back to front, so that no byte is overwritten before it was read.
        std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<uint64_t>(op.length, kChunk)));
        for (uint64_t left = op.length; left > 0;) {
            std::size_t part = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), left));
            // left is reduced first, so pieces go from the end: a 3 MiB move copies [2,3), then
            // [1,2), then [0,1) MiB.
            left -= part;
            if (!preadAll(f.fd, buffer.data(), part, op.from + left) ||
                !filecall::pwriteAll(f.fd, buffer.data(), part, op.at + left))
                return false;
            if (progress_) progress_(Phase::Writing, part);
        }
    }
    return filecall::fsync(f.fd) == 0;
}

// Undoes everything through the journal, the same path used after a crash; undone is true when the
// undo worked or no journal was found.
bool Transaction::rollBack(Stage stage, const fs::path& path, int code) {
    fail(stage, path, code);
    JournalRecovery r = recoverJournal(journal_);
    error_.undone = r.result == JournalRecovery::Result::Undone || r.result == JournalRecovery::Result::None;
    return false;
}

bool Transaction::commit() {
    if (!ready()) return false;
    // With nothing queued, the commit succeeds at once.
    if (files_.empty() && replacements_.empty()) {
        committed_ = true;
        return true;
    }
    // A single replacement needs no journal because the rename itself leaves the target either old
    // or new.
    if (files_.empty() && replacements_.size() == 1) {
        const Replacement& r = replacements_.front();
        if (filecall::rename(r.beside, r.target) != 0) return fail(Stage::Rename, r.named, errno);
        committed_ = true;
        // The rename is made; a folder that cannot be synced does not take it back.
        filecall::syncFolder(folderOf(r.target));
        return true;
    }
    // No file has changed yet, so the undo names are removed; writeJournal has already removed any
    // journal it began.
    if (!makeUndoNames() || !writeJournal()) {
        for (const auto& r : replacements_)
            filecall::removeIfPresent(r.undo);
        return false;
    }
    // In-place ops run first, then the renames; the journal is deleted only after all of them are
    // done and synced.
    for (auto& f : files_)
        if (!apply(f)) return rollBack(Stage::Apply, f.named, errno);
    std::set<fs::path> folders;
    for (const auto& r : replacements_) {
        if (filecall::rename(r.beside, r.target) != 0) return rollBack(Stage::Rename, r.named, errno);
        folders.insert(folderOf(r.target));
    }
    // Folders are synced before the journal goes, so no rename can be lost after the journal that
    // could undo it is gone.
    if (!syncFolders(folders)) return rollBack(Stage::Rename, *folders.begin(), errno);
    if (filecall::unlink(journal_) != 0) return rollBack(Stage::Commit, journal_, errno);
    // committed_ is set once the journal is unlinked; a failed folder sync or undo removal after
    // that does not undo the change.
    committed_ = true;
    filecall::syncFolder(folderOf(journal_));
    for (const auto& r : replacements_)
        filecall::removeIfPresent(r.undo);
    return true;
}

// ---- Recovery ----

JournalRecovery recoverJournal(const fs::path& journalPath) {
    JournalRecovery out;
    const fs::path journal = journalName(journalPath);
    auto failed = [&](const fs::path& path, int code) {
        out.result = JournalRecovery::Result::Failed;
        out.error = Transaction::Error{Transaction::Stage::Journal, path, code, false};
        return out;
    };
    uint64_t bodyEnd = 0;
    int jfd = openCheckedJournal(journal, bodyEnd);
    if (jfd < 0) {
        // Without a journal there is nothing to undo, and out is returned as constructed.
        if (errno == ENOENT) return out;
        if (errno != EBADMSG) return failed(journal, errno);
        // Cut off while it was written, so nothing had changed yet.
        if (!filecall::removeIfPresent(journal)) return failed(journal, errno);
        filecall::syncFolder(folderOf(journal));
        out.result = JournalRecovery::Result::Discarded;
        return out;
    }
    struct Restored {
        int fd = -1;
        bool hasLength = false;
        uint64_t length = 0;
    };
    std::map<fs::path, Restored> files;
    struct Replace {
        fs::path target, beside, undo;
        bool existed = false;
    };
    std::vector<Replace> replaces;
    std::set<fs::path> folders;
    JournalReader r(jfd, bodyEnd);
    fs::path problem;
    int code = 0;
    // Each path is opened once; a missing file gets an entry with fd -1, whose ranges are skipped
    // and whose length is not applied.
    auto openFile = [&](const fs::path& p) -> Restored* {
        auto it = files.find(p);
        if (it != files.end()) return &it->second;
        int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT) {
            problem = p;
            code = errno;
            return nullptr;
        }
        // A file removed since cannot take its bytes back; the other files still can.
        return &files.emplace(p, Restored{fd, 0}).first->second;
    };
    bool ok = true;
    // The checksum has passed, yet an unknown kind or a short record still stops the loop with
    // EBADMSG.
    while (ok && r.pos() < r.end()) {
        uint8_t kind = 0;
        fs::path p;
        if (!r.u8(kind) || (kind != KindLength && kind != KindRange && kind != KindReplace) || !r.path(p)) {
            ok = false;
            problem = journal;
            code = EBADMSG;
            break;
        }
        if (kind == KindLength) {
            uint64_t length;
            Restored* f = openFile(p);
            ok = f && r.u64(length);
            if (ok) {
                f->length = length;
                f->hasLength = true;
            }
        } else if (kind == KindRange) {
            uint64_t offset, n;
            Restored* f = openFile(p);
            // n is checked against the bytes left in the records before any copying, so a range
            // cannot read past bodyEnd.
            ok = f && r.u64(offset) && r.u64(n) && n <= r.end() - r.pos();
            // The original bytes are copied straight from the journal into the file at their
            // offset.
            if (ok && f->fd >= 0 && !copyRange(jfd, r.pos(), f->fd, offset, n)) {
                ok = false;
                problem = p;
                code = errno;
            }
            // The range's bytes are skipped whether copied or not, to reach the next record.
            ok = ok && r.skip(n);
        } else {
            Replace rep;
            uint8_t existed = 0;
            rep.target = p;
            ok = r.path(rep.beside) && r.path(rep.undo) && r.u8(existed);
            rep.existed = existed != 0;
            replaces.push_back(rep);
        }
        if (!ok && problem.empty()) {
            problem = journal;
            code = EBADMSG;
        }
    }
    for (auto& [p, f] : files) {
        if (f.fd < 0) continue;
        // A file is cut back only when it is now longer than its recorded length.
        if (ok && f.hasLength && sizeOfFd(f.fd) > f.length && filecall::ftruncate(f.fd, f.length) != 0) {
            ok = false;
            problem = p;
            code = errno;
        }
        // Each restored file is fsynced before any rename is undone, and every descriptor is
        // closed even after a failure.
        if (ok && filecall::fsync(f.fd) != 0) {
            ok = false;
            problem = p;
            code = errno;
        }
        ::close(f.fd);
    }
    ::close(jfd);
    // Replacements are undone only when every in-place file was restored.
    for (const auto& rep : replaces) {
        if (!ok) break;
        folders.insert(folderOf(rep.target));
        bool back = true;
        struct stat undo, target;
        // When the undo name is already gone, the target is taken as restored and only the beside
        // file is removed.
        if (rep.existed && ::lstat(rep.undo.c_str(), &undo) == 0) {
            // A rename between two names of one file does nothing, so the second name is removed instead.
            bool same = ::lstat(rep.target.c_str(), &target) == 0 && undo.st_dev == target.st_dev &&
                        undo.st_ino == target.st_ino;
            back = same ? filecall::removeIfPresent(rep.undo) : filecall::rename(rep.undo, rep.target) == 0;
        } else if (!rep.existed)
            back = filecall::removeIfPresent(rep.target);
        // The beside file is removed too, so a second recovery finds nothing left of the change.
        if (!back || !filecall::removeIfPresent(rep.beside)) {
            ok = false;
            problem = rep.target;
            code = errno;
        }
    }
    if (ok && !syncFolders(folders)) {
        ok = false;
        problem = *folders.begin();
        code = errno;
    }
    if (!ok) return failed(problem, code);
    // The journal goes last, so a failure anywhere above leaves it for another try.
    if (!filecall::removeIfPresent(journal)) return failed(journal, errno);
    filecall::syncFolder(folderOf(journal));
    out.result = JournalRecovery::Result::Undone;
    return out;
}

// ---- Readers ----

JournalView::JournalView(const fs::path& journal) : journal_(journalName(journal)) {
    // A missing or incomplete journal leaves the view inactive with no entries, so every file is
    // read as it stands.
    uint64_t bodyEnd = 0;
    int fd = openCheckedJournal(journal_, bodyEnd);
    if (fd < 0) return;
    JournalReader r(fd, bodyEnd);
    bool ok = true;
    while (ok && r.pos() < r.end()) {
        uint8_t kind = 0;
        fs::path p;
        ok = r.u8(kind) && r.path(p);
        if (!ok) break;
        // One entry per resolved path gathers that file's Length, every Range and its Replace
        // names.
        Entry& e = files_[p.native()];
        if (kind == KindLength) {
            e.inPlace = true;
            ok = r.u64(e.originalLength);
        } else if (kind == KindRange) {
            Range range;
            ok = r.u64(range.offset) && r.u64(range.length);
            // `at` is where the range's original bytes start in the journal; readRange reads them
            // from there.
            range.at = r.pos();
            ok = ok && r.skip(range.length);
            e.ranges.push_back(range);
        } else if (kind == KindReplace) {
            fs::path beside;
            uint8_t existed = 0;
            ok = r.path(beside) && r.path(e.undo) && r.u8(existed);
            e.replaced = true;
            e.existed = existed != 0;
        } else {
            ok = false;
        }
    }
    ::close(fd);
    active_ = ok;
    // A record that cannot be read leaves the whole view empty, never half filled.
    if (!ok) files_.clear();
}

// Gives the size before the change: the recorded length for an in-place file, the undo name's size
// while it exists for a replaced one, else the current size.
int64_t JournalView::size(const fs::path& file) const {
    auto it = files_.find(journalName(file).native());
    if (it != files_.end() && it->second.inPlace) return static_cast<int64_t>(it->second.originalLength);
    // A file the change creates is not there yet for readers.
    if (it != files_.end() && it->second.replaced && !it->second.existed) return -1;
    fs::path from = file;
    if (it != files_.end() && it->second.replaced && pathExists(it->second.undo)) from = it->second.undo;
    return fileSizeOf(from);
}

bool JournalView::readRange(const fs::path& file, uint64_t offset, std::size_t n,
                            std::vector<uint8_t>& out) const {
    // out always holds n bytes, zeroed first, even when false is returned.
    out.assign(n, 0);
    auto it = files_.find(journalName(file).native());
    const Entry* e = it == files_.end() ? nullptr : &it->second;
    fs::path from = file;
    if (e && e->replaced && pathExists(e->undo)) from = e->undo;
    // A request past an in-place file's original length, or for a file the change creates, fails.
    if (e && ((e->inPlace && offset + n > e->originalLength) || (e->replaced && !e->existed))) return false;
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Bytes the file no longer holds may all come from the journal; the check below says.
    uint64_t size = sizeOfFd(fd);
    // present counts the requested bytes the file still holds; size 50, offset 40 and n 20 give
    // 10.
    uint64_t present = offset < size ? std::min<uint64_t>(n, size - offset) : 0;
    bool ok = present == 0 || preadAll(fd, out.data(), static_cast<std::size_t>(present), offset);
    ::close(fd);
    if (!ok) return false;
    // Without in-place records, every byte must come from the file itself.
    if (!e || !e->inPlace) return present == n;
    int jfd = ::open(journal_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (jfd < 0) return false;
    // Every byte asked for must come from the file or from the journal.
    std::vector<std::pair<uint64_t, uint64_t>> held{{offset, offset + present}};
    for (const Range& r : e->ranges) {
        // Each saved range's overlap with the request replaces the file's current bytes, which the
        // ops may already have changed.
        uint64_t from = std::max(r.offset, offset), to = std::min(r.offset + r.length, offset + n);
        if (from >= to) continue;
        ok = ok && preadAll(jfd, out.data() + (from - offset), static_cast<std::size_t>(to - from),
                            r.at + (from - r.offset));
        held.emplace_back(from, to);
    }
    ::close(jfd);
    // Spans sorted by start extend `reached` while they touch it; for the request [0,100), with
    // [0,60) from the file and [50,100) from the journal, reached goes to 60 and then 100.
    std::sort(held.begin(), held.end());
    uint64_t reached = offset;
    for (const auto& [from, to] : held)
        if (from <= reached) reached = std::max(reached, to);
    return ok && reached >= offset + n;
}

// Reads the whole file as it was before the change, taking its length from size().
bool JournalView::readFile(const fs::path& file, std::vector<uint8_t>& out) const {
    int64_t n = size(file);
    if (n < 0) return false;
    return readRange(file, 0, static_cast<std::size_t>(n), out);
}

} // namespace ns
