#pragma once
// One change to several files, or to bytes inside a file, that happens whole or not at all.
//
// A Transaction collects whole-file replacements (each written and synced beside its target at once)
// and writes in place (checked now, made at commit). commit() then
//   1. keeps each replaced file's present content under a second name, "<file>.undo" (a hard link);
//   2. writes the journal: the original length of every file written in place, the original bytes of
//      every range about to be overwritten, and each replacement; then syncs it and the folders;
//   3. writes in place and syncs, renames each new file over its target and syncs the folders;
//   4. removes the journal (the commit), then the .undo names.
// A failure in 3 or 4 undoes everything from the journal. A transaction destroyed without a commit
// leaves every file as it was. A program that ends in the middle leaves the journal behind, and
// recoverJournal() (run under the folder's lock when the files are next opened) puts every file back as
// it was before the change. A transaction of one replacement and nothing else needs no journal: its
// rename alone is atomic.
//
// Journal format, little-endian: the 8 bytes "NSJRNL01", then records, each led by a kind byte:
//   1 length   path, u64 original length           a file written in place
//   2 range    path, u64 offset, u64 n, n bytes     original bytes of a range about to be overwritten
//   3 replace  target path, new path, undo path, u8 1 when the target existed
//   0 end      u64 FNV-1a checksum of every byte before it
// A path is a u32 byte count and the bytes (absolute, links followed). A journal without its end
// record or with a wrong checksum was cut off before anything changed; recovery removes it.
//
// Readers that must not write (the viewer) read the state the journal describes as current, the state
// before the interrupted change, through JournalView: a replaced file through its .undo name while
// that exists, a file written in place with the journal's original ranges laid over it, cut to its
// original length. Without a complete journal JournalView reads the files as they are.
#include "platform/FolderLock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ns {

// A new file being written beside its target; writes are gathered into large pieces.
class OutFile {
  public:
    bool write(const void* data, std::size_t n);
    // Appends n bytes of the file `in` from offset `from`, inside the kernel where it can. Fails with
    // `shortInput` set when `in` ends first.
    bool copyFrom(int in, uint64_t from, uint64_t n, bool& shortInput);
    uint64_t size() const { return size_; }

  private:
    friend class Transaction;
    explicit OutFile(int fd) : fd_(fd) {}
    bool flush();
    int fd_;
    uint64_t size_ = 0;
    int error_ = 0;
    std::vector<uint8_t> buffer_;
};

class Transaction {
  public:
    enum class Stage {
        None,
        Busy,    // another program holds the folder's lock
        Open,    // a file to be written in place could not be opened
        Prepare, // a new file could not be written beside its target
        Journal, // the journal could not be written (or one was already there)
        Apply,   // a write in place failed
        Rename,  // a new file could not be put in place
        Commit   // the journal could not be removed
    };
    struct Error {
        Stage stage = Stage::None;
        std::filesystem::path path; // the file concerned, as the caller named it
        int code = 0;               // errno, 0 when the content could not be produced
        bool undone = true;         // false: the journal stays, for recovery to finish
    };
    enum class Phase { SavingOriginals, Writing };

    // The journal's path; the folder it lies in is locked for the transaction's life.
    explicit Transaction(std::filesystem::path journal);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // The target's new content, written beside it now. False when it could not be written.
    bool replaceFile(const std::filesystem::path& target, const std::vector<uint8_t>& bytes);
    // The same with the content streamed by fill; fill returns false when it could not produce it.
    bool replaceFile(const std::filesystem::path& target, const std::function<bool(OutFile&)>& fill);
    // Bytes to write at offset (possibly beyond the end) of an existing file; opened now.
    bool overwrite(const std::filesystem::path& target, uint64_t offset, std::vector<uint8_t> bytes);
    // Moves length bytes inside an existing file from one offset to another (the ranges may overlap).
    bool move(const std::filesystem::path& target, uint64_t from, uint64_t to, uint64_t length);
    // Called with the bytes handled while originals are saved to the journal and while writing in place.
    void onProgress(std::function<void(Phase, uint64_t)> progress) { progress_ = std::move(progress); }

    // Makes every change; false when it failed (see error(), which also says whether it was undone).
    bool commit();
    const Error& error() const { return error_; }

  private:
    struct Op {
        bool isMove = false;
        uint64_t at = 0; // where the bytes go
        std::vector<uint8_t> bytes;
        uint64_t from = 0, length = 0; // a move's source
    };
    struct InPlace {
        std::filesystem::path named, path;
        int fd = -1;
        uint64_t originalLength = 0;
        std::vector<Op> ops;
    };
    struct Replacement {
        std::filesystem::path named, target, beside, undo;
        bool existed = false;
    };

    bool fail(Stage stage, const std::filesystem::path& path, int code);
    // False (with the error) when nothing may change: an earlier failure, the lock or an unfinished journal.
    bool ready();
    InPlace* inPlace(const std::filesystem::path& target);
    bool makeUndoNames();
    bool writeJournal();
    bool apply(InPlace& file);
    bool rollBack(Stage stage, const std::filesystem::path& path, int code);

    std::filesystem::path journal_;
    std::unique_ptr<FolderLock> lock_;
    std::vector<InPlace> files_;
    std::vector<Replacement> replacements_;
    std::function<void(Phase, uint64_t)> progress_;
    Error error_;
    bool failed_ = false;
    bool committed_ = false;
};

struct JournalRecovery {
    enum class Result {
        None,      // no journal
        Discarded, // the journal was cut off before any change; it was removed
        Undone,    // every file is back as it was before the change; the journal was removed
        Failed     // see error; the journal stays
    } result = Result::None;
    Transaction::Error error;
};
// Undoes the change a journal describes. The caller holds the lock of the journal's folder.
JournalRecovery recoverJournal(const std::filesystem::path& journal);

// The files as a complete journal describes them current (see the top of this file).
class JournalView {
  public:
    explicit JournalView(const std::filesystem::path& journal);
    // Whether a complete journal was found.
    bool active() const { return active_; }
    bool readFile(const std::filesystem::path& file, std::vector<uint8_t>& out) const;
    // n bytes at offset; false when the file does not hold them all.
    bool readRange(const std::filesystem::path& file, uint64_t offset, std::size_t n,
                   std::vector<uint8_t>& out) const;
    // -1 when the file cannot be examined.
    int64_t size(const std::filesystem::path& file) const;

  private:
    struct Range {
        uint64_t offset = 0, length = 0, at = 0; // at: where the original bytes lie in the journal
    };
    struct Entry {
        bool inPlace = false;
        uint64_t originalLength = 0;
        std::vector<Range> ranges;
        bool replaced = false, existed = false;
        std::filesystem::path undo;
    };
    std::filesystem::path journal_;
    std::map<std::string, Entry> files_;
    bool active_ = false;
};

} // namespace ns
