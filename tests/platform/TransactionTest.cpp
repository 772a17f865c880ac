// Changes to several files at once: the journal, its undo after a failure or a kill, what readers see
// meanwhile, the folder lock, the fault hooks and what a rewrite keeps of the user's settings.
#include "platform/Transaction.h"
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/ScratchFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ns::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Deterministic filler that differs for each seed. The i / 7 term keeps the bytes from repeating
// every 256 positions, so a range landing at the wrong offset shows up as a mismatch.
Bytes pattern(std::size_t n, int seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((i * 31 + seed * 17 + i / 7) & 0xff);
    return b;
}

// Sorted file names of a folder, used to prove that no journal or temporary file is left behind.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A header-like file replaced whole and a data file changed in place (its tail moved towards the end,
// a new image written where it was, and bytes appended), as a grown LOD save does.
struct TwoFiles {
    TempDir dir;
    fs::path hdr = dir / "KoreaObj.hdr", lod = dir / "KoreaObj.lod", journal = dir / "KoreaObj.journal";
    Bytes oldHdr = pattern(300, 1), oldLod = pattern(5000, 2);
    Bytes newHdr = pattern(320, 3), image = pattern(900, 4), appended = pattern(77, 5);

    TwoFiles() {
        writeBytes(hdr, oldHdr);
        writeBytes(lod, oldLod);
    }
    bool declare(Transaction& tx) {
        // The tail 2000..4999 moves to 2600..5599, the 900-byte image covers 1200..2099, and 77
        // bytes go at 5800, past the old end.
        return tx.move(lod, 2000, 2600, 3000) && tx.overwrite(lod, 1200, image) &&
               tx.overwrite(lod, 5800, appended) && tx.replaceFile(hdr, newHdr);
    }
    Bytes expectedLod() const {
        Bytes b = oldLod;
        // The moved tail ends at 2600 + 3000 = 5600 and the append ends at 5800 + 77, so the file
        // grows to 5877 bytes with 5600..5799 left as zeros.
        b.resize(5600 + 200 + appended.size());
        // The move is applied before the image, in the order declare() lists them. The image then
        // wins over the old bytes in 1200..2099.
        std::memmove(b.data() + 2600, oldLod.data() + 2000, 3000);
        std::copy(image.begin(), image.end(), b.begin() + 1200);
        std::copy(appended.begin(), appended.end(), b.begin() + 5800);
        return b;
    }
    bool isOld() const { return readBytes(hdr) == oldHdr && readBytes(lod) == oldLod; }
    bool isNew() const { return readBytes(hdr) == newHdr && readBytes(lod) == expectedLod(); }
};

// Runs body in a child process with the fault set; returns the child's exit code.
int inChild(const std::string& fault, const std::function<bool()>& body) {
    // Each run forks, so a kill fault ends only the child and the parent can inspect the files
    // afterwards.
    pid_t pid = fork();
    if (pid == 0) {
        // The fault is set after the fork, so the parent's file calls are never affected.
        setFileFault(fault);
        // _exit skips the atexit handlers and static destructors the child inherited from the
        // parent, gtest's among them.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Gives -1 when the child did not exit normally, for example when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Transaction, ReplacementsAndWritesInPlaceHappenTogether) {
    TwoFiles f;
    Transaction tx(f.journal);
    ASSERT_TRUE(f.declare(tx));
    // Nothing visible changes before the commit.
    EXPECT_TRUE(f.isOld());
    // On failure the stage is printed as a number to show where the commit stopped.
    ASSERT_TRUE(tx.commit()) << int(tx.error().stage);
    EXPECT_TRUE(f.isNew());
    EXPECT_EQ(entries(f.dir.path()), (std::vector<std::string>{"KoreaObj.hdr", "KoreaObj.lod"}));
}

TEST(Transaction, MovesInsideAFileAsMemmoveDoes) {
    struct Case {
        uint64_t from, to, length;
    };
    // Chunks of a megabyte: a move longer than one in both directions, overlapping or not.
    const std::size_t size = (3 << 20) + 123;
    for (Case c : {Case{10, 500, 1000}, Case{500, 10, 1000}, Case{100, (1 << 20) + 5, 2 << 20},
                   Case{(1 << 20) + 5, 100, 2 << 20}, Case{0, 3000, 100}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " x " << c.length);
        TempDir dir;
        Bytes before = pattern(size, 9);
        writeBytes(dir / "data", before);
        Transaction tx(dir / "journal");
        ASSERT_TRUE(tx.move(dir / "data", c.from, c.to, c.length));
        ASSERT_TRUE(tx.commit());
        Bytes expected = before;
        // The resize covers a destination past the old end. In these cases the largest end, (1 <<
        // 20) + 5 + (2 << 20), still lies inside the file.
        expected.resize(std::max<std::size_t>(size, c.to + c.length));
        std::memmove(expected.data() + c.to, before.data() + c.from, c.length);
        EXPECT_TRUE(readBytes(dir / "data") == expected);
    }
}

TEST(Transaction, AFailureAtAnyCallLeavesEveryFileAsItWas) {
    // "kind@n" fails the n-th counted file call with that errno. n rises until the whole
    // transaction gets through, so every call before that point has been made to fail once.
    for (const char* fault : {"eio", "enospc", "eacces"}) {
        int failures = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << fault << "@" << n);
            // Stops the loop if no number of calls ever lets the transaction succeed.
            ASSERT_LT(n, 100);
            TwoFiles f;
            setFileFault(std::string(fault) + "@" + std::to_string(n));
            bool ok;
            Transaction::Error error;
            {
                Transaction tx(f.journal);
                ok = f.declare(tx) && tx.commit();
                error = tx.error();
            }
            // The fault is cleared before the files are read back, so the checks themselves cannot
            // hit it.
            setFileFault("");
            if (ok) {
                EXPECT_TRUE(f.isNew());
                EXPECT_EQ(entries(f.dir.path()), (std::vector<std::string>{"KoreaObj.hdr", "KoreaObj.lod"}));
                break;
            }
            ++failures;
            EXPECT_TRUE(error.undone);
            EXPECT_NE(error.stage, Transaction::Stage::None);
            EXPECT_TRUE(f.isOld());
            EXPECT_EQ(entries(f.dir.path()), (std::vector<std::string>{"KoreaObj.hdr", "KoreaObj.lod"}));
        }
        // Writes, syncs, the link, the journal, the renames and the commit could each fail.
        EXPECT_GE(failures, 10) << fault;
    }
}

TEST(Transaction, AnUndoThatFailsTooLeavesTheJournalForTheNextOpen) {
    TwoFiles g;
    // The syncs of the new header, the journal and the folder succeed; every later one fails, the one
    // after the writes in place and those of the undo.
    setFileFault("eio@fsync:4+");
    Transaction::Error error;
    {
        Transaction tx(g.journal);
        ASSERT_TRUE(g.declare(tx));
        EXPECT_FALSE(tx.commit());
        error = tx.error();
    }
    setFileFault("");
    EXPECT_EQ(error.stage, Transaction::Stage::Apply);
    EXPECT_FALSE(error.undone);
    ASSERT_TRUE(fs::exists(g.journal));
    // With the undo unfinished, a view through the journal still presents the old bytes of both
    // files. recoverJournal can then undo the changes and remove the journal.
    JournalView view(g.journal);
    ASSERT_TRUE(view.active());
    Bytes hdr, lod;
    ASSERT_TRUE(view.readFile(g.hdr, hdr));
    ASSERT_TRUE(view.readFile(g.lod, lod));
    EXPECT_EQ(hdr, g.oldHdr);
    EXPECT_TRUE(lod == g.oldLod);
    EXPECT_EQ(recoverJournal(g.journal).result, JournalRecovery::Result::Undone);
    EXPECT_TRUE(g.isOld());
    EXPECT_FALSE(fs::exists(g.journal));
}

TEST(Transaction, AKillAtAnyCallIsUndoneAtTheNextOpenAndReadersSeeTheOldStateMeanwhile) {
    int killed = 0, undone = 0, viewed = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message() << "kill@" << n);
        ASSERT_LT(n, 100);
        TwoFiles f;
        // "kill@n" ends the child right before its n-th counted call. n rises until the child
        // finishes the commit.
        int code = inChild("kill@" + std::to_string(n), [&] {
            Transaction tx(f.journal);
            return f.declare(tx) && tx.commit();
        });
        if (code == 0) {
            EXPECT_TRUE(f.isNew());
            break;
        }
        // The kill fault ends the child with exit code 137. inChild would give -1 for a real
        // signal, so this code comes from an exit.
        ASSERT_EQ(code, 137);
        ++killed;
        JournalView view(f.journal);
        if (view.active()) {
            ++viewed;
            Bytes hdr, lod;
            ASSERT_TRUE(view.readFile(f.hdr, hdr));
            ASSERT_TRUE(view.readFile(f.lod, lod));
            EXPECT_EQ(hdr, f.oldHdr);
            EXPECT_TRUE(lod == f.oldLod);
            Bytes part;
            // The range 1990..2029 straddles the start of the moved tail at 2000, yet reads back
            // the old bytes.
            ASSERT_TRUE(view.readRange(f.lod, 1990, 40, part));
            EXPECT_TRUE(std::equal(part.begin(), part.end(), f.oldLod.begin() + 1990));
            // The size is the old 5000 bytes, not the grown 5877.
            EXPECT_EQ(view.size(f.lod), int64_t(f.oldLod.size()));
        }
        JournalRecovery r = recoverJournal(f.journal);
        ASSERT_NE(r.result, JournalRecovery::Result::Failed);
        undone += r.result == JournalRecovery::Result::Undone;
        EXPECT_FALSE(fs::exists(f.journal));
        // Old or new, never a mix.
        EXPECT_TRUE(r.result == JournalRecovery::Result::None ? f.isOld() || f.isNew() : f.isOld());
        // A kill may leave the header's .new or .undo file beside it, but no other name.
        for (const auto& name : entries(f.dir.path()))
            EXPECT_TRUE(name == "KoreaObj.hdr" || name == "KoreaObj.lod" || name == "KoreaObj.hdr.new" ||
                        name == "KoreaObj.hdr.undo")
                << name;
    }
    EXPECT_GE(killed, 10);
    EXPECT_GE(undone, 5);
    // Every run that recovery undid had an active journal view, and every active view was undone.
    EXPECT_EQ(viewed, undone);
}

TEST(Transaction, AJournalCutOffBeforeItsEndIsDiscardedAndChangesNothing) {
    // The journal names the files by their paths, so every run here uses the same two files.
    TwoFiles f;
    auto reset = [&] {
        for (const auto& name : entries(f.dir.path()))
            fs::remove(f.dir / name);
        writeBytes(f.hdr, f.oldHdr);
        writeBytes(f.lod, f.oldLod);
    };
    // A journal complete on disk while the files are still old: the kill came before the first write in
    // place.
    Bytes journal;
    // Finds the earliest kill that leaves an active journal with the LOD still untouched, and
    // keeps those journal bytes for the cut tests.
    for (int n = 1; journal.empty(); ++n) {
        ASSERT_LT(n, 100);
        reset();
        ASSERT_EQ(inChild("kill@" + std::to_string(n),
                          [&] {
                              Transaction tx(f.journal);
                              return f.declare(tx) && tx.commit();
                          }),
                  137);
        if (JournalView(f.journal).active() && readBytes(f.lod) == f.oldLod) journal = readBytes(f.journal);
    }
    // Cuts to empty, to a few header bytes, to half, to 9 short and to 1 short. Each cut must make
    // the view inactive and recovery discard the journal without touching the files.
    for (std::size_t cut : {std::size_t(0), std::size_t(5), std::size_t(8), std::size_t(100),
                            journal.size() / 2, journal.size() - 9, journal.size() - 1}) {
        SCOPED_TRACE(cut);
        reset();
        writeBytes(f.journal, Bytes(journal.begin(), journal.begin() + std::ptrdiff_t(cut)));
        EXPECT_FALSE(JournalView(f.journal).active());
        EXPECT_EQ(recoverJournal(f.journal).result, JournalRecovery::Result::Discarded);
        EXPECT_TRUE(f.isOld());
        EXPECT_FALSE(fs::exists(f.journal));
    }
    reset();
    writeBytes(f.journal, journal);
    // The whole journal over old files still counts as something to undo, and recovery leaves only
    // the two game files behind.
    EXPECT_EQ(recoverJournal(f.journal).result, JournalRecovery::Result::Undone);
    EXPECT_TRUE(f.isOld());
    EXPECT_EQ(entries(f.dir.path()), (std::vector<std::string>{"KoreaObj.hdr", "KoreaObj.lod"}));
}

TEST(Transaction, OneWithoutACommitLeavesNothingBehind) {
    TwoFiles f;
    {
        Transaction tx(f.journal);
        ASSERT_TRUE(f.declare(tx));
    }
    // A transaction destroyed without a commit changes neither file and leaves no journal or
    // temporary file.
    EXPECT_TRUE(f.isOld());
    EXPECT_EQ(entries(f.dir.path()), (std::vector<std::string>{"KoreaObj.hdr", "KoreaObj.lod"}));
}

TEST(Transaction, TheDataIsSyncedBeforeTheHeaderPointsAtItAndTheFolderAfterTheRename) {
    TwoFiles f;
    std::vector<std::pair<std::string, fs::path>> calls;
    // Records every observed file call together with its path, in order.
    setFileCallObserver(
        [&](const std::string& call, const fs::path& file) { calls.emplace_back(call, file); });
    {
        Transaction tx(f.journal);
        ASSERT_TRUE(f.declare(tx));
        ASSERT_TRUE(tx.commit());
    }
    setFileCallObserver({});
    // Index of the first matching call, or -1. The path is resolved with weakly_canonical before
    // comparing, and only the first occurrence counts.
    auto at = [&](const std::string& call, const fs::path& file) {
        auto it = std::find(calls.begin(), calls.end(), std::make_pair(call, fs::weakly_canonical(file)));
        return it == calls.end() ? -1 : int(it - calls.begin());
    };
    // The folder is resolved too, so both sides of each comparison use resolved paths.
    const fs::path folder = fs::canonical(f.dir.path());
    int journalSynced = at("fsync", f.journal);
    int lodWritten = at("write", f.lod), lodSynced = at("fsync", f.lod), renamed = at("rename", f.hdr);
    ASSERT_GE(lodWritten, 0);
    ASSERT_GE(lodSynced, 0);
    ASSERT_GE(renamed, 0);
    EXPECT_LT(lodWritten, lodSynced);
    EXPECT_LT(lodSynced, renamed);
    // The journal and its folder are on disk before the first byte is overwritten.
    int firstFolderSync = at("fsync", folder);
    ASSERT_GE(firstFolderSync, 0);
    ASSERT_GE(journalSynced, 0);
    EXPECT_LT(journalSynced, firstFolderSync);
    EXPECT_LT(firstFolderSync, lodWritten);
    bool folderSyncedAfterRename = false;
    // Looks for any folder sync after the header rename, not only the first one.
    for (std::size_t i = std::size_t(renamed) + 1; i < calls.size(); ++i)
        folderSyncedAfterRename |= calls[i] == std::make_pair(std::string("fsync"), folder);
    EXPECT_TRUE(folderSyncedAfterRename);
}

TEST(Transaction, RewritesKeepTheModeAndWriteThroughLinks) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&, const Bytes&)> write;
        // Tells whether the method writes a temporary file beside the target. The planted-link
        // check applies only to those that do.
        bool writesBeside;
    };
    const std::vector<Case> cases = {
        {"writeFileAtomic", [](const fs::path& p, const Bytes& b) { return writeFileAtomic(p, b); }, true},
        {"replaceFile",
         [](const fs::path& p, const Bytes& b) {
             Transaction tx(p.parent_path() / "KoreaObj.journal");
             return tx.replaceFile(p, b) && tx.commit();
         },
         true},
        {"overwrite",
         [](const fs::path& p, const Bytes& b) {
             Transaction tx(p.parent_path() / "KoreaObj.journal");
             // Adds the replacement of another file, so the commit holds an in-place write and a
             // replacement together.
             return tx.overwrite(p, 0, b) && tx.replaceFile(p.parent_path() / "other", {1}) && tx.commit();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A header of mode 0600 stays 0600.
        auto hdr = dir / "KoreaObj.hdr";
        writeBytes(hdr, pattern(10, 1));
        // Mode 0600: owner read and write only.
        fs::permissions(hdr, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(c.write(hdr, pattern(10, 2)));
        EXPECT_EQ(readBytes(hdr), pattern(10, 2));
        EXPECT_EQ(fs::status(hdr).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);

        // A game file that is a link is written through to the file it names; the link stays.
        fs::create_directory(dir / "real");
        writeBytes(dir / "real" / "lod.bin", pattern(10, 3));
        // The relative target resolves against dir, giving dir/real/lod.bin.
        fs::create_symlink("real/lod.bin", dir / "KoreaObj.lod");
        ASSERT_TRUE(c.write(dir / "KoreaObj.lod", pattern(10, 4)));
        EXPECT_TRUE(fs::is_symlink(dir / "KoreaObj.lod"));
        EXPECT_EQ(readBytes(dir / "real" / "lod.bin"), pattern(10, 4));

        // A link planted where the new file is written beside is removed, never followed.
        if (!c.writesBeside) continue;
        writeBytes(dir / "victim", pattern(10, 5));
        // A link named as the header's temporary file, pointing at an unrelated file.
        fs::create_symlink("victim", dir / "KoreaObj.hdr.new");
        ASSERT_TRUE(c.write(hdr, pattern(10, 6)));
        EXPECT_EQ(readBytes(dir / "victim"), pattern(10, 5));
        EXPECT_EQ(readBytes(hdr), pattern(10, 6));
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "KoreaObj.hdr.new")));
    }
}

TEST(FolderLock, OneProgramSharesItAndAnotherFindsItTaken) {
    TempDir dir;
    {
        // Two locks taken by the same program on one folder are both held at once.
        FolderLock a(dir.path()), b(dir.path());
        EXPECT_EQ(a.state(), FolderLock::State::Held);
        EXPECT_EQ(b.state(), FolderLock::State::Held);
        // Another program: a lock of its own on the folder.
        int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        // flock on a separate open descriptor conflicts even within one process, which stands in
        // for another program.
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);
    }
    int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // With the folder flocked elsewhere, a new lock reports Busy. The transaction below then
    // refuses every step, reports Stage::Busy, and writes neither the files nor a journal.
    EXPECT_EQ(FolderLock(dir.path()).state(), FolderLock::State::Busy);
    writeBytes(dir / "KoreaObj.hdr", {1, 2});
    writeBytes(dir / "KoreaObj.lod", {3, 4});
    Transaction tx(dir / "KoreaObj.journal");
    EXPECT_FALSE(tx.overwrite(dir / "KoreaObj.lod", 0, {9}));
    EXPECT_FALSE(tx.replaceFile(dir / "KoreaObj.hdr", {9}));
    EXPECT_FALSE(tx.commit());
    EXPECT_EQ(tx.error().stage, Transaction::Stage::Busy);
    EXPECT_EQ(readBytes(dir / "KoreaObj.hdr"), (Bytes{1, 2}));
    EXPECT_EQ(readBytes(dir / "KoreaObj.lod"), (Bytes{3, 4}));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"KoreaObj.hdr", "KoreaObj.lod"}));
    ::close(fd);
    // A folder that does not exist cannot be locked at all.
    EXPECT_EQ(FolderLock(dir / "missing").state(), FolderLock::State::Unavailable);
}

TEST(ScratchFolder, FoldersOfStoppedRunsGoAndLiveOnesStay) {
    // The process id in the prefix keeps this run's folders apart from those of other runs.
    const std::string prefix = "nodesmith-scratchtest-" + std::to_string(::getpid()) + "-";
    auto stale = fs::temp_directory_path() / (prefix + "stale");
    fs::create_directories(stale / "inner");
    writeBytes(stale / "inner" / "Temp.lod", {1});
    {
        ScratchFolder live(prefix);
        ASSERT_TRUE(live.ok());
        writeBytes(live.path() / "Temp.lod", {2});
        // The hand-made folder, nested contents included, is removed. The live ScratchFolder's
        // folder and its file stay.
        removeStaleScratchFolders(prefix);
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(live.path() / "Temp.lod"));
        // Keeps the live path so the test can check, after the scope ends, that the folder went
        // with its ScratchFolder.
        stale = live.path();
    }
    EXPECT_FALSE(fs::exists(stale));
}

TEST(FileFaults, TheEnvironmentSettingFailsOrEndsTheCallItNames) {
    TempDir dir;
    auto target = dir / "file";
    writeBytes(target, {1, 2, 3});
    struct Case {
        const char* spec;
        bool written;
        int error;
    };
    // "kind@call:n" fails the n-th call of that name, and "kind@n" the n-th counted call of any
    // kind. One writeFileAtomic fails at its third counted call but not its fourth, and makes only
    // one rename. A spec that does not parse, or a zero count, changes nothing.
    for (Case c : {Case{"enospc@write:1", false, ENOSPC}, Case{"eio@fsync:1", false, EIO},
                   Case{"eacces@rename:1", false, EACCES}, Case{"eio@3", false, EIO}, Case{"eio@4", true, 0},
                   Case{"eio@rename:2", true, 0}, Case{"not a fault", true, 0}, Case{"eio@0", true, 0}}) {
        SCOPED_TRACE(c.spec);
        setFileFault(c.spec);
        // errno is cleared first, so the value read after the call is the one the fault set.
        errno = 0;
        bool ok = writeFileAtomic(target, {4, 5});
        int error = errno;
        setFileFault("");
        EXPECT_EQ(ok, c.written);
        if (!c.written) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(readBytes(target), (c.written ? Bytes{4, 5} : Bytes{1, 2, 3}));
        // No temporary file is left, whether the write failed or succeeded.
        EXPECT_FALSE(fs::exists(besidePath(target)));
        writeBytes(target, {1, 2, 3});
    }
    // kill: the program ends right before the call; the write beside was made, the rename was not.
    EXPECT_EQ(inChild("kill@rename:1", [&] { return writeFileAtomic(target, {7}); }), 137);
    EXPECT_EQ(readBytes(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(readBytes(besidePath(target)), (Bytes{7}));
    // With "+" every call from the N-th on fails.
    setFileFault("eio@write:1+");
    EXPECT_FALSE(writeFileAtomic(target, {8}));
    EXPECT_FALSE(writeFileAtomic(target, {8}));
    setFileFault("");
    // Once the fault is cleared, the same write succeeds.
    EXPECT_TRUE(writeFileAtomic(target, {8}));
}

} // namespace
} // namespace ns::test
