#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ns {

namespace fs = std::filesystem;

// The game's files inside the objects folder, found without regard to letter case. When no file of
// that name exists yet the path has the spelling given, so a new file is created with it.
fs::path findGameFile(const fs::path& folder, const std::string& name);

// Folder part of a path, up to and including the last separator.
std::string folderPart(const std::string& path);
// The folder with one trailing separator.
std::string withTrailingSeparator(const std::string& folder);

bool readWholeFile(const fs::path& path, std::vector<uint8_t>& out);
// Writes the bytes to a new file beside the target, flushes it to disk and renames it over the target,
// so that a crash leaves either the old or the new file. A target that is a symbolic link is written
// through to the file it names (the link stays); the new file keeps the old one's mode and, where
// allowed, its owner. False when anything failed; the target is then untouched.
bool writeFileAtomic(const fs::path& path, const std::vector<uint8_t>& bytes);
// The name of the file written beside path before it replaces it.
fs::path besidePath(const fs::path& path);
// The file a path names once symbolic links are followed (the path itself when it is not a link).
// Writes go there, so that a link to a game file stays a link.
fs::path resolveLinks(const fs::path& path);

bool fileExists(const fs::path& path);
// Whether the file opens for reading.
bool fileReadable(const fs::path& path);
// -1 when the file cannot be examined.
int64_t fileSizeOf(const fs::path& path);

// ---- The system calls that change files ----
//
// Every write, fsync, rename, link, unlink and truncate the file layer makes (on game files, the
// files beside them, the journal, Temp.lod, reports and exports) goes through filecall, so that a test
// can make one of them fail, or end the program right before it, through the environment:
//
//   NODESMITH_FAULT=<fault>@[<call>:]<N>[+]
//     fault  kill    the program ends with _exit(137) right before the call
//            enospc, eio, eacces
//                    the call does nothing and fails with ENOSPC, EIO or EACCES
//     call   count only calls of this kind: write, fsync, rename, link, unlink, truncate
//            (without it every kind counts)
//     N      the N-th counted call of the program, from 1; with "+" also every call after it
//
// For example NODESMITH_FAULT=kill@7 (the seventh call of any kind), NODESMITH_FAULT=enospc@write:2+
// (a disk that fills up at the second write), NODESMITH_FAULT=eio@rename:2.
namespace filecall {
// One system call each; -1 with errno set on failure.
ssize_t write(int fd, const void* data, std::size_t n);
ssize_t pwrite(int fd, const void* data, std::size_t n, uint64_t at);
int fsync(int fd);
// Flushes a file's data and the size needed to read it back; counts as an fsync for faults.
int fdatasync(int fd);
// Copies up to n bytes from `in` at *from (advanced) to the end of `out` inside the kernel; counts as a
// write for faults. Returns the bytes copied, 0 at the end of `in`.
ssize_t copyFileRange(int in, uint64_t* from, int out, std::size_t n);
int rename(const fs::path& from, const fs::path& to);
int link(const fs::path& existing, const fs::path& name);
int unlink(const fs::path& path);
int ftruncate(int fd, uint64_t length);

// Loops over write / pwrite until every byte is written; false (errno set) when a call failed.
bool writeAll(int fd, const void* data, std::size_t n);
bool pwriteAll(int fd, const void* data, std::size_t n, uint64_t at);
// Flushes a folder's entries (names created, renamed or removed) to disk. A file system that cannot
// sync folders counts as done.
bool syncFolder(const fs::path& folder);
// Removes a file if it is there; false (errno set) only when one was there and stayed.
bool removeIfPresent(const fs::path& path);
} // namespace filecall

// Sets the fault as NODESMITH_FAULT would (an empty text clears it) and restarts the count; for tests
// that run in the same program.
void setFileFault(const std::string& spec);
// Called right before every filecall with the call's kind ("write", "fsync", "rename", "link", "unlink",
// "truncate") and the file concerned (for a call on a descriptor, what the descriptor was opened on; for
// a rename, the new name); for tests that check the order of the calls. An empty function stops it.
void setFileCallObserver(std::function<void(const std::string& call, const fs::path& file)> observer);

// Creates the file beside `target` for writing (an old file of that name, or a link, is removed first and
// never followed), with the target's mode and owner when the target exists. Returns the descriptor, or
// -1 with errno set.
int createBeside(const fs::path& target, const fs::path& beside);

} // namespace ns
